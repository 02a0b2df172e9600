# Turns one deb822 ".sources" file into the same entries for source packages: every stanza whose
# Types has "deb" (and is not disabled) comes out with "Types: deb-src" and its other fields as
# they were, continuation lines (such as an inline Signed-By key) included.
function flush(   i) {
  if (n > 0 && has_deb && !disabled) {
    if (printed) print ""
    print "Types: deb-src"
    for (i = 1; i <= n; i++) print lines[i]
    printed = 1
  }
  n = 0; has_deb = 0; disabled = 0; in_types = 0
}
/^[[:space:]]*#/ { next }
/^[[:space:]]*$/ { flush(); next }
/^[[:space:]]/ {
  # A continuation of the field above; Types' own continuations are folded into the new Types.
  if (in_types) { if ($0 ~ /(^|[[:space:]])deb([[:space:]]|$)/) has_deb = 1; next }
  lines[++n] = $0; next
}
{
  field = tolower($0); sub(/:.*/, "", field)
  in_types = (field == "types")
  if (in_types) {
    value = $0; sub(/^[^:]*:/, "", value)
    if (value ~ /(^|[[:space:]])deb([[:space:]]|$)/) has_deb = 1
    next
  }
  if (field == "enabled") {
    value = tolower($0); sub(/^[^:]*:[[:space:]]*/, "", value)
    if (value ~ /^no/) disabled = 1
  }
  lines[++n] = $0
}
END { flush() }
