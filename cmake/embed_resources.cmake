# Writes OUTPUT, the rows of the resource table: one for each text file below FOLDER, sorted by name.

file(GLOB_RECURSE names RELATIVE ${FOLDER} ${FOLDER}/*.txt)
set(rows "")
foreach(name IN LISTS names)
    file(READ ${FOLDER}/${name} text)
    string(APPEND rows "{\"${name}\", R\"resource(${text})resource\"sv},\n")
endforeach()
file(WRITE ${OUTPUT} "${rows}")
