# Writes a scripted session of N rockets on standard output: mixed forms and
# drogues, notes now and then, and some rejected letters and bad weights, as a
# club might pipe in for its whole fleet. Deterministic for a given N.
# Usage: awk -v rockets=N -f make_session.awk
function rand_below(n) { seed = (seed * 1103515245 + 12345) % 2147483648; return int(seed / 65536) % n }
BEGIN {
  seed = 42
  for (r = 1; r <= rockets; r++) {
    # Form: now and then a wrong letter first, on a line of its own.
    if (rand_below(10) == 0) print "q"
    print (rand_below(2) ? "x" : "C")
    print (rand_below(3) ? "n" : "y")
    # Weight: now and then a bad one first.
    bad = rand_below(8)
    if (bad == 0) print "abc"
    else if (bad == 1) print "0"
    else if (bad == 2) print "99999999999"
    print 1 + rand_below(2000)
    print (rand_below(4) == 0 ? "y" : "n")
    print (r < rockets ? "y" : "n")
  }
}
