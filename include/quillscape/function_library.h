/* What a library of user-code functions builds against. A piece declares each function with a signature of type
 * letters (the result's, then one per argument) and calls it from its calculations; the player loads the library
 * on first use, converts the arguments by their letters and calls the export as a plain C function.
 *
 *   letter  argument                         result
 *   B       uint8_t                          uint8_t
 *   C       int8_t                           int8_t
 *   D       double                           double
 *   F       float                            float
 *   I       int32_t                          int16_t
 *   W       int32_t                          uint16_t
 *   L P U   int32_t                          int32_t
 *   S       const char* (NUL-terminated)     QsBlock holding a NUL-terminated text, which the player takes over
 *   V       (as the only argument letter: none)   void
 *
 * Argument letters that begin with "A" give the function one more, first parameter, a const QsCallInfo*.
 *
 * Texts are Windows-1252 bytes. A text result is a block from QsHost.block_alloc; the player frees it. Blocks,
 * windows and the other handles the player gives out are 32-bit ids, never addresses.
 *
 * A library describes itself with resources of type "DLL_HEADER" (see module_resources.h): "#1" lists its
 * functions, one NUL-terminated entry each ("Name" or "Name=export_name"), ended by an empty entry; a resource
 * named after a function holds three NUL-terminated texts: the library that holds it ("" for this one), the result
 * letter and the argument letters. A piece may also name an export "@" and a number: QS_ORDINALS_SYMBOL lists the
 * numbered ones. */
#ifndef QUILLSCAPE_FUNCTION_LIBRARY_H
#define QUILLSCAPE_FUNCTION_LIBRARY_H

#include <stdint.h>

#include "quillscape/module_resources.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A movable block of the player's memory. 0 is no block. */
typedef uint32_t QsBlock;

/* Allocation flags of block_alloc. */
#define QS_BLOCK_MOVABLE 0x0002u
#define QS_BLOCK_ZERO_INIT 0x0040u
#define QS_BLOCK_DISCARDABLE 0x0100u

/* The hidden first argument of an "A" signature. */
typedef struct QsCallInfo {
    uint32_t size;   /* sizeof(QsCallInfo) */
    uint32_t window; /* the presentation window */
    uint32_t reserved[3];
} QsCallInfo;

/* What the player offers a library. A library that uses it defines a variable
 *     const QsHost* qs_host;
 * which the player sets when it loads the library, before any of its functions is called. */
typedef struct QsHost {
    uint32_t size; /* sizeof(QsHost) as the player was built; later players only add members */
    QsBlock (*block_alloc)(uint32_t flags, uint32_t size);
    /* The block's bytes, pinned until block_unlock; null for a block that is not valid. */
    void* (*block_lock)(QsBlock block);
    /* The lock count left. */
    uint32_t (*block_unlock)(QsBlock block);
    uint32_t (*block_size)(QsBlock block);
    void (*block_free)(QsBlock block);
    /* Sends one of the player's messages below to the presentation window (QsCallInfo.window) and answers its
     * result; any other message or window answers 0. Only modules the player loaded can send them. */
    intptr_t (*send_message)(uint32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
} QsHost;

/* The player's messages. Records are the sender's, laid out as below with native pointers; results are the
 * language's error codes unless said otherwise. */
#define QS_MSG_CURRENT_PALETTE 0x6004u /* the current palette's id */
#define QS_MSG_SET_PALETTE 0x6005u     /* wParam: a palette id; lParam bit 1: give up the static colours, 2: as is */
#define QS_MSG_PIECE_PALETTE 0x6006u   /* the piece's own palette again; 0 */
#define QS_MSG_COMPILE 0x6007u         /* QsExpressionRecord: source in, compiled block and error span out */
#define QS_MSG_EVALUATE 0x6008u        /* QsExpressionRecord: compiled block and wanted type in, result out */
#define QS_MSG_EVALUATE_TEXT 0x6009u   /* both, the block freed after */
#define QS_MSG_GET_VARIABLE 0x600Bu    /* QsVariableRecord: name (and "@" reference) and wanted type in, value out */
#define QS_MSG_SET_VARIABLE 0x600Cu    /* QsVariableRecord: name, type and value in */
#define QS_MSG_STOP_SOUND 0x600Du      /* the playing sound stops at once; 0 */

/* The types of results and values. */
#define QS_TYPE_STRING 0
#define QS_TYPE_INTEGER 1
#define QS_TYPE_REAL 2
#define QS_TYPE_ANY 3 /* wanted: the value's own type, which is written back */

typedef struct QsExpressionRecord {
    const char* source;
    QsBlock compiled;
    uint32_t compiled_size;
    int32_t error_position;
    int32_t error_length;
    int32_t type;
    union {
        QsBlock text; /* a new block the sender owns */
        int32_t integer;
        double real;
    } result;
} QsExpressionRecord;

/* QsVariableRecord.flags: an unknown name becomes a run-time variable (without an "@" reference). */
#define QS_VARIABLE_CREATE 1u

typedef struct QsVariableRecord {
    const char* name;
    const char* icon_title; /* for name@"title", or null */
    int32_t icon;           /* or an icon's id for the reference, or 0 */
    uint32_t flags;
    int32_t type;
    union {
        const char* text; /* in, for QS_MSG_SET_VARIABLE */
        QsBlock block;    /* out, for QS_MSG_GET_VARIABLE: a new block the sender owns */
        int32_t integer;
        double real;
    } value;
} QsVariableRecord;

#define QS_HOST_SYMBOL "qs_host"

/* Exports by number: an array under this name, ended by an entry whose function is null. */
typedef struct QsOrdinal {
    uint32_t ordinal;
    void (*function)(void);
} QsOrdinal;

#define QS_ORDINALS_SYMBOL "qs_ordinals"

#ifdef __cplusplus
}
#endif

#endif
