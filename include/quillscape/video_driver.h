/* Video device drivers: modules with the extension ".vdr" that control a videodisc player on a serial port (the
 * "player") and a video overlay card that shows its picture in a rectangle of the presentation window (the
 * "overlay"). A driver serves player devices, overlay devices or both, and exports one entry point:
 *
 *     int16_t vdo_entry(void* instance, int32_t message, uint64_t parameter);
 *
 * answering 0 for success. `instance` is the device's 10 bytes of instance data, whose bytes 4-5 hold the device's
 * index (u16) as the player found it; the rest is the driver's. It is null while the setup asks what a driver has.
 * `parameter` is a number or the address of a block (cast to the integer). Blocks keep the field order and offsets
 * below; addresses in them are native pointers. Text lengths that pieces give are passed on as they are and need
 * not match the text, which always ends with a NUL: drivers should not trust them. */
#ifndef QUILLSCAPE_VIDEO_DRIVER_H
#define QUILLSCAPE_VIDEO_DRIVER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VDO_ENTRY_SYMBOL "vdo_entry"
#define VDO_DRIVER_VERSION 2
#define VDO_INSTANCE_SIZE 10

typedef int16_t (*VdoEntry)(void* instance, int32_t message, uint64_t parameter);

enum {
    VDO_DEVICE_NAME = 0,    /* VdoDeviceName */
    VDO_OPEN = 1,           /* const char*: the port */
    VDO_CLOSE = 2,          /* 0 */
    VDO_PLAYER_INFO = 3,    /* VdoPlayerInfo */
    VDO_PLAY = 4,           /* VdoPlay */
    VDO_SEEK = 5,           /* the frame, at least 1 */
    VDO_STEP_FORWARD = 6,   /* 0 */
    VDO_STEP_BACKWARD = 7,  /* 0 */
    VDO_STOP = 8,           /* 0: a still frame */
    VDO_SPEED = 9,          /* 1 slow, 3 normal, 5 fast */
    VDO_DISPLAY = 10,       /* 0 off, 1 on */
    VDO_OPTION = 11,        /* the Video icon's option bit 4 */
    VDO_AUDIO = 12,         /* bit 0 channel 1, bit 1 channel 2 */
    VDO_STATUS = 13,        /* 0: ready */
    VDO_GET_FRAME = 14,     /* int32_t*: the current frame */
    VDO_IS_PLAYING = 15,    /* non-zero while playing */
    VDO_GET_LENGTH = 16,    /* int32_t*: the length in frames */
    VDO_DRIVER_INFO = 17,   /* VdoDriverInfo */
    VDO_TEXT = 18,          /* VdoText */
    VDO_RESTART = 19,       /* 0: the session restarts */
    VDO_SEND = 20,          /* VdoSend */
    VDO_OVERLAY_OPEN = 25,  /* 0 */
    VDO_OVERLAY_CLOSE = 26, /* 0 */
    VDO_OVERLAY_INFO = 27,  /* VdoOverlayInfo */
    VDO_CHROMA_KEY = 28,    /* VdoChromaKey */
    VDO_PLACE = 29,         /* VdoPlace; an empty rectangle hides the overlay */
};

enum { VDO_KIND_PLAYER = 1, VDO_KIND_OVERLAY = 2 };

#pragma pack(push, 1)

typedef struct VdoDeviceName {
    uint16_t index; /* from 1 */
    uint16_t kind;  /* VDO_KIND_* */
    char name[22];  /* returned */
} VdoDeviceName;

typedef struct VdoDriverInfo {
    uint16_t version; /* only version 2 drivers are used */
    uint16_t reserved;
    uint16_t players;
    uint16_t overlays;
} VdoDriverInfo;

typedef struct VdoPlayerInfo {
    uint16_t reserved0;
    uint16_t index;
    uint8_t reserved1[28];
    uint32_t hidden; /* 32: not 0 keeps the device out of the setup */
} VdoPlayerInfo;

typedef struct VdoOverlayInfo {
    uint16_t index;
    int32_t chroma_key; /* 2: chroma keys are supported */
    uint8_t reserved[12];
    uint32_t hidden; /* 18 */
    uint8_t reserved2[6];
} VdoOverlayInfo;

typedef struct VdoPlay {
    int32_t target; /* 1 to 65,535 */
    int32_t normal_speed;
    int32_t reverse;
} VdoPlay;

typedef struct VdoText {
    const char* text;
    uint16_t length; /* as the piece gave it */
    uint32_t option;
} VdoText;

typedef struct VdoSend {
    const char* text;
    int32_t length; /* as the piece gave it */
    char* reply;    /* 256 bytes */
} VdoSend;

typedef struct VdoChromaKey {
    int16_t index;
    uint32_t color; /* 0x00BBGGRR */
} VdoChromaKey;

typedef struct VdoPlace {
    int32_t left, top, right, bottom; /* screen coordinates */
    uint32_t window;
    uint32_t program_instance;
} VdoPlace;

#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif
