# Turns one benchmark program's CSV (medians of repeated runs, or single runs) into the table
# scripts/bench prints: "<case>/<ours>_vs_<baseline>[/args]" is paired with "<case>/<baseline>[/args]".
BEGIN { FS = ","; unit["ns"] = 1; unit["us"] = 1e3; unit["ms"] = 1e6; unit["s"] = 1e9 }

function plain(text) { gsub(/"/, "", text); return text }

function show(ns) {
  if (ns < 1e3) return sprintf("%.1f ns", ns)
  if (ns < 1e6) return sprintf("%.2f us", ns / 1e3)
  if (ns < 1e9) return sprintf("%.2f ms", ns / 1e6)
  return sprintf("%.2f s", ns / 1e9)
}

NR == 1 { next }
plain($9) == "true" { failed[++failures] = plain($1) ": " plain($10); next }
$1 ~ /_median"$/ { name = plain($1); sub(/_median$/, "", name); order[++count] = name; cpu[name] = $4 * unit[$5]; next }
$1 ~ /_BigO"$/ { name = plain($1); sub(/_BigO$/, "", name); fits[++fitCount] = name " grows as O(" $5 ")"; next }
# A single run per case has no aggregates: its one figure stands.
$1 !~ /_(mean|stddev|cv|RMS)"$/ { name = plain($1); single[++singles] = name; once[name] = $4 * unit[$5] }

END {
  if (count == 0)
    for (i = 1; i <= singles; i++) { order[++count] = single[i]; cpu[single[i]] = once[single[i]] }
  printf "== %s\n%-58s %11s %11s %7s\n", area, "case", "ours", "baseline", "ratio"
  for (i = 1; i <= count; i++) {
    name = order[i]
    parts = split(name, part, "/")
    if (parts < 2 || part[2] !~ /_vs_/) continue
    ours = part[2]; sub(/_vs_.*/, "", ours)
    base = part[2]; sub(/.*_vs_/, "", base)
    args = ""
    for (p = 3; p <= parts; p++) args = args "/" part[p]
    twin = part[1] "/" base args
    if (!(twin in cpu)) continue
    paired[name] = paired[twin] = 1
    printf "%-58s %11s %11s %7.2f\n", part[1] args "  " ours " vs " base, show(cpu[name]), show(cpu[twin]),
      cpu[name] / cpu[twin]
  }
  for (i = 1; i <= count; i++)
    if (!(order[i] in paired)) printf "%-58s %11s   (no twin)\n", order[i], show(cpu[order[i]])
  for (i = 1; i <= fitCount; i++) print fits[i]
  for (i = 1; i <= failures; i++) print "FAILED " failed[i]
}
