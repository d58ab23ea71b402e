# Turns one benchmark program's JSON report (medians of repeated runs, or single runs) into the
# table scripts/bench prints: "<case>/<ours>_vs_<baseline>[/args]" is paired with
# "<case>/<baseline>[/args]". Cases that draw ("/real_time") or time work outside the process
# ("/manual_time", such as starting a child) are compared by their wall time, the rest by CPU time.
BEGIN { unit["ns"] = 1; unit["us"] = 1e3; unit["ms"] = 1e6; unit["s"] = 1e9 }

function show(ns) {
  if (ns < 1e3) return sprintf("%.1f ns", ns)
  if (ns < 1e6) return sprintf("%.2f us", ns / 1e3)
  if (ns < 1e9) return sprintf("%.2f ms", ns / 1e6)
  return sprintf("%.2f s", ns / 1e9)
}

# The figure a run is compared by, in nanoseconds.
function measure() {
  return field[field["run_name"] ~ /\/(manual|real)_time$/ ? "real_time" : "cpu_time"] * unit[field["time_unit"]]
}

# One run, aggregate or error, once its object has been read.
function take(   name) {
  name = field["run_name"]
  if (field["error_occurred"] == "true")
    failed[++failures] = field["name"] ": " field["error_message"]
  else if (field["aggregate_name"] == "median") {
    order[++count] = name; cpu[name] = measure()
  } else if (field["aggregate_name"] == "BigO")
    fits[++fitCount] = name " grows as O(" field["big_o"] ")"
  else if (field["run_type"] == "iteration") {
    # A single run per case has no aggregates: its one figure stands.
    single[++singles] = name; once[name] = measure()
  }
}

# The report puts one "key": value per line; objects end with a line of their own.
/^ *"[a-z_]+": / {
  key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
  value = $0; sub(/^ *"[a-z_]+": */, "", value); sub(/,$/, "", value); gsub(/^"|"$/, "", value)
  field[key] = value
  next
}
/^ *}/ { if ("run_name" in field) take(); split("", field) }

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
