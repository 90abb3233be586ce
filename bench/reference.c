/* The yardstick for a batch session: the same dialogue as quillora, byte for
 * byte on the benchmark's sessions, written as plainly as C allows: raw read
 * and write on the descriptors, one buffer each way, a write exactly where
 * quillora flushes, and printf's "%.2f" for the numbers. What quillora costs
 * beyond this is what its streams and its own code cost. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>


static char out[1 << 14];
static size_t pending;

static void flush(void) {
  size_t done = 0;
  while (done < pending) {
    ssize_t wrote = write(1, out + done, pending - done);
    if (wrote <= 0) _exit(1);
    done += (size_t)wrote;
  }
  pending = 0;
}

static void put(const char* text, size_t length) {
  if (pending + length > sizeof out) flush();
  memcpy(out + pending, text, length);
  pending += length;
}
#define PUT(literal) put(literal, sizeof literal - 1)

static char in[4096];
static size_t have, next;

/* The next byte of input, or -1 at its end. */
static int peek(void) {
  if (next == have) {
    ssize_t got = read(0, in, sizeof in);
    if (got <= 0) return -1;
    have = (size_t)got;
    next = 0;
  }
  return (unsigned char)in[next];
}

static int skipBlanks(void) {
  int c;
  while ((c = peek()) == ' ' || (c >= '\t' && c <= '\r')) next++;
  return c;
}

/* The question, then the prompt before each read until first or second. */
static int askLetter(const char* question, size_t length, char first, char second,
                     const char* prompt) {
  put(question, length);
  for (;;) {
    put(prompt, 9);
    flush();
    int c = skipBlanks();
    if (c < 0) return 0;
    next++;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c == first || c == second) return c;
  }
}

/* A whole number, as quillora reads one: a sign, the digits; out of range or
 * without a digit, the rest of the line goes. 0 at the end of input. */
static int getWeight(long* ounces) {
  *ounces = -1;
  while (*ounces <= 0) {
    PUT("\n");
    flush();
    PUT("Your rocket's weight in ounces? -> ");
    flush();
    int c = skipBlanks();
    if (c < 0) return 0;
    int negative = c == '-';
    if (c == '-' || c == '+') next++;
    long long magnitude = 0;
    int digits = 0;
    while ((c = peek()) >= '0' && c <= '9') {
      if (magnitude <= 2147483648LL) magnitude = magnitude * 10 + (c - '0');
      digits++;
      next++;
    }
    if (digits && magnitude <= 2147483647LL + negative) {
      *ounces = negative ? -magnitude : magnitude;
      continue;
    }
    if (c < 0) return 0;
    while ((c = peek()) >= 0 && c != '\n') next++;
    if (c < 0) return 0;
    next++;
  }
  return 1;
}

static void number(double value) {
  char text[64];
  put(text, (size_t)snprintf(text, sizeof text, "%.2f", value));
}

int main(void) {
  static const char yesNo[] = "(y/n) -> ";
  PUT("Quillora\xAA Brellisto v0.2b by the backyard rocketry workbench\n\n");
  for (;;) {
    int form = askLetter("\nDo you want an X-form or circular 'chute?", 42, 'x', 'c',
                         "(x/c) -> ");
    if (!form) break;
    int drogue = askLetter("\nWill your rocket use a drogue 'chute? ", 39, 'y', 'n', yesNo);
    long ounces;
    if (!drogue || !getWeight(&ounces)) break;
    double pounds = ounces / 16.0;
    double root = sqrt(pounds * 0.454);
    PUT("\n");
    flush();
    PUT("\n");
    flush();
    PUT("Your ");
    number(pounds);
    PUT(" pound rocket needs a ");
    number(root * (form == 'c' ? 39.6 : 51.5));
    if (form == 'c') PUT(" inch circular parachute.\n");
    else PUT(" inch x-form parachute.\n");
    if (drogue == 'y') {
      PUT("You also need a ");
      number(root * 24.0);
      PUT(" inch drogue parachute.\n");
    }
    PUT("\n");
    flush();
    int note = askLetter("See note about rocket parachute sizes?", 38, 'y', 'n', yesNo);
    if (!note) break;
    if (note == 'y') {
      PUT("\n");
      flush();
      PUT("Note:\nAll parachute sizes are approximate.\n"
          "To make a rocket come down quicker, cut the 'chute's  diameter by 1 or 2 inches.\n"
          "To make a rocket come down slower, increase the 'chute diameter by 1 or 2 "
          "inches.\n\n");
    }
    if (askLetter("\nCalculate a parachute size for another rocket?\n", 48, 'y', 'n', yesNo) !=
        'y')
      break;
  }
  PUT("\n");
  flush();
  PUT("Thanks for using Quillora\xA8 May all your rockets land softly.\a");
  flush();
  return 0;
}
