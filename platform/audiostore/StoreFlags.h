#pragma once
// Every option and flag number the rest of the system passes to the audio
// store, with what it means here. Callers pass the numbers as they have them
// (often as literals in a wider or narrower integer); the store reads each
// word as described at its group.

#include <cstdint>

namespace audiostore {

// ---------------------------------------------------------------------------
// Field groups: the bits of a load's option word and of a save's field mask.
// A save writes the fields of the groups its mask names and leaves every
// other stored field as it was. Only the low 16 bits name groups; bits 0x4000
// and 0x8000 name none, so a mask of -16381 (0xC003 as a 16-bit word) writes
// the description and the timing, and -1 or 65535 write everything.
enum CartFieldGroup : int32_t {
    cfgDescription = 0x0001, // title, description lines 2 and 3 of each detail set, content type,
                             // category, length, colours
    cfgTiming = 0x0002,      // audio start and end, intro, hook and extro points of each detail set,
                             // loop section and count, end type
    cfgNotes = 0x0004,       // notes, web notes, DAB text, URL, online store reference, custom
                             // fields, kill date
    cfgRights = 0x0008,      // cut identifier, product and music title, label, record number, ISRC,
                             // composer, performer, publisher, rights reference, copyright code,
                             // original source, alternate durations
    cfgActions = 0x0010,     // the playout command and studio line of each timing point
    cfgLog = 0x0020,         // the cart's log entries and its log total
    cfgPictures = 0x0040,    // the picture count
    cfgAudioFile = 0x0080,   // the audio file's name, type, format, measured length and source file
    cfgAllGroups = 0x00FF,
};
// The part of a field mask that names groups.
inline constexpr int32_t kFieldGroupBits = 0xFFFF;

// Load option words. A cart's item is always read whole, so that a later save
// with any mask writes back what was read; the word only says which groups
// the caller means to use.
inline constexpr int32_t kLoadForReading = cfgDescription | cfgTiming;               // 3: lists, readers, callbacks
inline constexpr int32_t kLoadForStoryCopy = cfgDescription | cfgTiming | cfgNotes;  // 7: story details into a cart
inline constexpr int32_t kLoadForTrack = cfgDescription | cfgTiming | cfgRights;     // 11: a ripped CD track
inline constexpr int32_t kLoadEverything = -1;                                        // the audio editor
inline constexpr int32_t kLoadAllGroups = 0xFFFF;                                     // 65535: the import wizard

// Save field masks the callers pass.
inline constexpr int32_t kSaveStoryDetails = cfgDescription | cfgNotes;     // 5: story title and text into its first cart
inline constexpr int32_t kSaveAudioItem = cfgDescription | cfgTiming;       // 3: an audio item's title, category, length
inline constexpr int32_t kSaveAudioItemMask = -16381;                       // 0xC003: the audio item save's second mask
inline constexpr int32_t kSaveRecording = cfgDescription | cfgTiming | cfgAudioFile; // 131: a finished recording
inline constexpr int32_t kSaveTrack = cfgDescription | cfgTiming | cfgRights;        // 11: a ripped CD track
inline constexpr int32_t kSaveEverything = -1;
inline constexpr int32_t kSaveAllGroups = 0xFFFF;

// ---------------------------------------------------------------------------
// Delete flags, read as a 16-bit word (the recorder passes -32768 for 0x8000).
enum CartDeleteFlag : int32_t {
    cdfEmptyCart = 0x0001,  // empty the cart: its catalogue entry and every file of it go
    cdfNoCallback = 0x4000, // raise neither "about to delete" nor "deleted". Only the delete's
                            // flag word has this bit: a save raises its event whatever its mask
    cdfForRewrite = 0x8000, // empty the cart because new audio is about to be written into it (a
                            // recording starts or is abandoned, a placeholder is withdrawn): to the
                            // rest of the system the cart is replaced, not removed, so no event is
                            // raised either
};
inline constexpr int32_t kDeleteFlagBits = 0xFFFF;
inline constexpr int32_t kDeleteNotifying = cdfEmptyCart;                  // 1
inline constexpr int32_t kDeleteQuietly = cdfEmptyCart | cdfNoCallback;    // 16385 (0x4001)
inline constexpr int32_t kDeleteForRecording = -32768;                     // 0x8000
inline constexpr int32_t kDeletePlaceholder = -16384;                      // 0xC000

// ---------------------------------------------------------------------------
// Move flags.
enum CartMoveFlag : int32_t {
    cmfReplace = 0x0001, // a destination cart that holds anything is emptied first (quietly);
                         // without it a move onto a cart in use is refused
};

// ---------------------------------------------------------------------------
// Import flags.
enum CartImportFlag : int32_t {
    cifMoveFile = 0x0002,        // the file was made for this import (a temporary file beside the cart,
                                 // a rendered bulletin): it is moved into the cart, not copied, and
                                 // not decoded again to see that it is whole
    cifReadDetails = 0x0004,     // details the file carries (WAV bext/cart chunks, tags) replace the
                                 // cart's; a file that carries none leaves them as they were
    cifStoreFormat = 0x0008,     // the audio is converted to the store's own format
    cifTitleFromName = 0x0010,   // a cart left without a title takes the file's name (without folder
                                 // and extension)
    cifReplaceAudio = 0x0040,    // a cart that holds audio gets the new audio; without it such a cart
                                 // refuses the import
    cifAutoExtro = 0x0080,       // the extro is found from the audio's level at its end (the store's
                                 // setting ForceAutoExtro does the same for every import)
    cifApplyMetadata = 0x0100,   // the metadata text's name=value pairs (ContentTypeNumber,
                                 // CategoryNumber, Title, ...) are set on the cart's item
};
inline constexpr int32_t kImportNewAudio = cifReadDetails;                                  // 4 (+8, +256)
inline constexpr int32_t kImportWizard = cifReadDetails | cifTitleFromName | cifReplaceAudio; // 84 (+2, +128)
inline constexpr int32_t kImportTrack = cifReadDetails | cifReplaceAudio;                    // 68 (+128)
inline constexpr int32_t kImportBulletin = cifMoveFile | cifReplaceAudio | cifAutoExtro;    // 194

// ---------------------------------------------------------------------------
// DuzoRazAudio::Options bits.
enum StoreOption : int32_t {
    soWholeNumbersOnly = 0x1000, // cart numbers are whole numbers only
};

// ---------------------------------------------------------------------------
// Results of SaveHDItem (0 = saved) and the error numbers LastErrorNumber gives.
enum StoreResult : int32_t {
    srOK = 0,
    srNotOpen = 1,         // the store is not open
    srInvalidCart = 2,     // no valid cart number
    srCartEmpty = 3,       // the cart has no entry and the call may not make one
    srCartInUse = 4,       // the cart holds audio or details and the call may not replace them
    srNoItem = 5,          // no item was given
    srDatabase = 6,        // the catalogue refused (the engine's words go to the trace only)
    srFile = 7,            // a file of the cart could not be read, written, moved or removed
    srNotAudio = 8,        // the file is no audio the store takes
    srCancelled = 9,       // a callback cancelled the operation
    srNoCopier = 10,       // a conversion was needed and no copier is set up
    srNoMarker = 11,       // no file marker is set up
    srDamagedAudio = 12,   // the file decodes to nothing or to much less than its header promises
};

} // namespace audiostore
