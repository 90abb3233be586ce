# Writes a scripted session of N rockets on standard output: mixed forms and
# drogues, notes now and then, and some rejected letters and bad weights, as a
# club might pipe in for its whole fleet. Deterministic for a given N.
# Usage: awk -v rockets=N -v flushes=FILE -f make_session.awk
# Counts the flush points the dialogue must have for it and writes the total to
# FILE: one per prompt (each precedes a read) and one per flushed line break.
function rand_below(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return int(seed / 65536) % n }
BEGIN {
  seed = 42; points = 0
  for (r = 1; r <= rockets; r++) {
    # Form: now and then a wrong letter first, on a line of its own.
    if (rand_below(10) == 0) { print "q"; points++ }
    print (rand_below(2) ? "x" : "C"); points++
    print (rand_below(3) ? "n" : "y"); points++
    # Weight: now and then a bad one first; each prompt is a flushed line break
    # and the prompt itself.
    bad = rand_below(8)
    if (bad == 0) { print "abc"; points += 2 }
    else if (bad == 1) { print "0"; points += 2 }
    else if (bad == 2) { print "99999999999"; points += 2 }
    print 1 + rand_below(2000); points += 2
    points += 2  # the two flushed line breaks before the results
    points++     # the flushed line break before the note question
    if (rand_below(4) == 0) { print "y"; points += 2 }  # prompt, and the note's own line break
    else { print "n"; points++ }
    print (r < rockets ? "y" : "n"); points++
  }
  points += 2  # the closing text's flushed line break, and the last flush at exit
  print points > flushes
}
