/* Resources of a module: the data that a library of the old system kept in its resource section, such as the
 * "DLL_HEADER" entries of an external function library. A module that has resources exports one array of them
 * under the name QS_RESOURCES_SYMBOL, ended by an entry whose type is null. Types and names are texts compared
 * without regard to case; a numbered one is written "#" and its number in decimal ("#1"). */
#ifndef QUILLSCAPE_MODULE_RESOURCES_H
#define QUILLSCAPE_MODULE_RESOURCES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QsResource {
    const char* type;
    const char* name;
    const void* data;
    uint32_t size;
} QsResource;

#define QS_RESOURCES_SYMBOL "qs_resources"

#ifdef __cplusplus
}
#endif

#endif
