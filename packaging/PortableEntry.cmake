# Run at install time: writes the portable folder's desktop entry from the template, naming the
# program and its icon by the absolute paths they have in the assembled folder. Expects
# MENSORIA_TEMPLATE and MENSORIA_FOLDER (the folder as it will be used, without DESTDIR).
#
# Desktop entry rules: an Exec argument with blanks or reserved characters goes in double quotes,
# with " ` $ and \ escaped inside them; then the value as a whole escapes \ once more, and a
# literal % is written %%.
string(REPLACE "\\" "\\\\" exec "${MENSORIA_FOLDER}/Mensoria")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" icon "${MENSORIA_FOLDER}/mensoria.svg")

file(READ "${MENSORIA_TEMPLATE}" entry)
string(REPLACE "@EXEC@" "${exec}" entry "${entry}")
string(REPLACE "@ICON@" "${icon}" entry "${entry}")
set(out "$ENV{DESTDIR}${MENSORIA_FOLDER}/Mensoria.desktop")
file(WRITE "${out}" "${entry}")
file(CHMOD "${out}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)
