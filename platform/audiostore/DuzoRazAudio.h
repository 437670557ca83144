#pragma once
// The playout audio store of numbered carts: a store folder with one audio
// file per cart, and a catalogue of every cart's details in a store database
// (a SQLite file in the folder by default, a PostgreSQL database when the
// store is shared). The catalogue is the source of truth; a save also writes
// the details into the cart's file, by writing a new file and renaming it
// over the old one, so a player that has the file open keeps reading it.
//
// Cart numbers (CartNumber.h): text with one form, trimmed and, when whole,
// zero-padded to the store's cart width. Valid carts are the whole numbers
// 1 .. GetMaxCartNumber, and, unless Options holds soWholeNumbersOnly, texts
// of letters, digits, "-" and "_" (at most the catalogue's 32 characters,
// beginning with a letter or digit).
//
// Events (IAudioCallback.h) reach, synchronously, every object registered
// with any store object of this process on the same folder: 2 saved (after
// every save, whatever its field mask), 6 moved, 7 about to be deleted (a
// callback may cancel), 8 deleted. The delete's flag bit 0x4000 (and 0x8000)
// raise neither 7 nor 8. No catalogue transaction is open while a callback
// runs, so a callback may call the store again.
//
// Names. The callers use two spellings for several operations; both are
// here: GetCartFileName / CartFileName, GetPictureFile / PictureFileName,
// GetNextCart / NextCart, GetPreviousCart / PreviousCart, SaveHDItem /
// StoreHDItem, IsValidCartNumber / IsValidHDReference.
//
// The callers' argument lists, and what each value becomes here:
//   GetHDItem (cart, load flags, Boolean)       -> GetHDItem(cart, flags, &holdsAudio): the Boolean
//                                                  comes back as "the cart's audio file exists"
//   SaveHDItem / StoreHDItem (cart, item, mask, second number, final, flag, result)
//                                               -> SaveHDItem(cart, item, mask, narrowMask, final,
//                                                  &createFlag), the result being the answer; the
//                                                  story copy's "5, True, True, True" is mask 5,
//                                                  narrow -1 (all), final, may create; the audio
//                                                  save's "3, -16381" mask 3 narrowed by 0xC003
//   DeleteHDItem (cart, flags, deleted)         -> DeleteHDItem(cart, flags, &deleted)
//   MoveHDItem (from, to, flags, window/flag)   -> MoveHDItem(from, to, flags): the store shows no
//                                                  window, so it needs no owner
//   ImportAudioFile (window, cart, file, flags, True, number, source path, True, flag, success)
//                                               -> ImportAudioFile(cart, file, flags, source path,
//                                                  metadata), the answer being the success; the
//                                                  fixed True/number/flag arguments carry nothing
//   RegisterCallback (object, result)           -> RegisterCallback(object, &result)
//
// Several workstations share one store (one folder, one catalogue), each with
// its own store object:
//   - a cart number is given once: taking "the next empty cart" claims it
//     for this object in the transaction that finds it (CartClaims.h);
//   - an import is one step: the new audio is written beside the cart's
//     file, then, holding the cart's catalogue row, the check "does the cart
//     hold audio?", the rename into place and the catalogue write happen
//     together, so of two imports into one cart one wins whole and the
//     other is told it failed;
//   - the catalogue row records the identity of the file it describes; a
//     look at a cart whose file is another (a crash between the rename and
//     the catalogue write) reads the details again from the file and says
//     so in the trace;
//   - temporaries carry the workstation and process that made them
//     (StoreTemporaries.h) and opening the store removes those left behind;
//   - a file that decodes to nothing, or to much less than its header
//     promises, is refused as damaged.
//
// The store shows nothing and asks nothing: failures answer false (or a
// StoreResult) and leave the reason, in the store's own words, in
// LastError(); what the database engine said goes only to the trace.

#include "audiostore/AudioSettings.h"
#include "audiostore/CartFileCopier.h"
#include "audiostore/CartFileMarker.h"
#include "audiostore/CartSummary.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"

#include "database/DatabaseAddress.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace database {
class Connection;
}

namespace zipfile {
class ZipReader;
class ZipWriter;
} // namespace zipfile

namespace audiostore {

class CartClaims;
class Catalogue;
class IAudioCallback;

// The SQLite catalogue's name in the store folder (".sqlite" is added).
inline constexpr char kCatalogueName[] = "AudioStore";

class DuzoRazAudio {
public:
    DuzoRazAudio();
    ~DuzoRazAudio();
    DuzoRazAudio(const DuzoRazAudio &) = delete;
    DuzoRazAudio &operator=(const DuzoRazAudio &) = delete;

    // --- Opening ----------------------------------------------------------
    // Opens the store in `folder` (made when missing). `catalogue` names the
    // store database: empty (the default) for the SQLite file "AudioStore"
    // in the folder, or a PostgreSQL address for a shared store. The
    // database is created or completed by the schema builder.
    bool Open(const QString &folder, const database::DatabaseAddress &catalogue = {});
    void Close();
    bool IsOpen() const;
    QString LastError() const { return m_lastError; }
    int32_t LastErrorNumber() const { return m_lastErrorNumber; }
    // The store folder.
    QString AudioStoreFolder() const { return m_folder; }
    // The store database's connection while the store is open, for the
    // store's other tables (the play log); empty when closed.
    std::shared_ptr<database::Connection> CatalogueConnection() const;

    // The copier of imports and exports (a default over the audio file
    // layer is set on construction) and the functions that mark a cart's
    // file as being edited (none until the program gives them).
    void setFileCopier(std::shared_ptr<CartFileCopier> copier);
    void setFileMarker(const CartFileMarker &marker) { m_marker = marker; }
    // Where the store's trace lines go (none until the program gives one):
    // repairs of carts, what the engine said when the catalogue failed.
    using TraceWriter = std::function<void(const QString &line)>;
    void setTraceWriter(TraceWriter writer) { m_trace = std::move(writer); }

    // --- Settings ---------------------------------------------------------
    // The store's settings; empty when the store is not open.
    std::shared_ptr<audiostore::DarirarerSettings> DarirarerSettings() const { return m_settings; }
    // The audio settings of a playout profile; the store takes its own
    // format from the profile last asked for ("" until then).
    std::shared_ptr<audiostore::AudioSettings> AudioSettings(const QString &profile);
    std::shared_ptr<audiostore::AudioSettings> CurrentAudioSettings() const { return m_audioSettings; }
    // StoreOption bits. This and the highest cart are read when the store
    // opens (they change only when a station reorganises its store).
    int32_t Options() const { return m_options; }
    bool setOptions(int32_t options);
    // Digits of a whole cart number; the width of GetMaxCartNumber.
    int CartWidth() const;
    // Sets the highest cart number (which sets the width): only a whole
    // number from 1 up, and not below a cart the catalogue holds.
    bool setMaxCartNumber(const QString &cart);

    // --- Cart numbers -----------------------------------------------------
    // The one form of a cart number in this store.
    QString NormaliseCart(const QString &cart) const;
    bool IsValidCartNumber(const QString &cart) const;
    bool IsValidHDReference(const QString &cart) const { return IsValidCartNumber(cart); }
    // The highest cart number; the argument is not used.
    QString GetMaxCartNumber(const QString &unused = {}) const;
    // The lowest cart number (1 in the store's one form).
    QString GetMinCartNumber() const;
    // Takes the first empty cart from `cart` on (from the first cart when
    // `cart` is empty): one without a catalogue entry and without a claim
    // that stands, claimed for this object in the same transaction, so no
    // other caller is given it until this object fills it or lets it go; ""
    // when none. Successive calls give successive carts. `flags`: 0.
    QString GetNextEmptyCart(const QString &cart, int32_t flags = 0);
    // The same between two whole cart numbers; "" when none.
    QString GetNextEmptyCart(const QString &first, const QString &last);
    // The cart GetNextEmptyCart would give now, without taking it (for a
    // proposal or a jump to the next empty cart).
    QString FindNextEmptyCart(const QString &cart) const;
    // Claims a cart the caller names: false (srCartInUse) when it has a
    // catalogue entry or another's claim that stands.
    bool ClaimCart(const QString &cart);
    // Lets this object's claim of a cart go, or all of them. Closing the
    // store lets them all go.
    bool ReleaseCart(const QString &cart);
    bool ReleaseCarts();
    // Shows the other workstations that this object is still there, so its
    // claims do not lapse (the program calls it from a timer; every claim
    // and write does it too).
    void KeepClaims();
    // The cart to use for `cart` when carts holding audio may be
    // overwritten: the cart itself in its one form, "" when it is not valid.
    QString GetValidCart(const QString &cart) const;
    // The cart number after (before) a whole cart; "" at either end and for
    // a cart that is no whole number.
    QString GetNextCart(const QString &cart) const;
    QString NextCart(const QString &cart) const { return GetNextCart(cart); }
    QString GetPreviousCart(const QString &cart) const;
    QString PreviousCart(const QString &cart) const { return GetPreviousCart(cart); }
    // Numeric and inclusive; a cart that is no whole number lies in no range.
    bool IsHDReferenceInRange(const QString &cart, const QString &first, const QString &last) const;

    // --- Carts ----------------------------------------------------------------
    // The cart's item: as stored; for a valid cart without an entry, an
    // empty item (Length and AudioFileLength -1, the default content type);
    // nothing for an invalid cart number or when the catalogue fails. A
    // cart whose audio file is not the one its entry describes (or a file
    // without an entry) is repaired first from the file's own details and
    // measured length, unless the file is marked as being edited.
    // `loadFlags` (kLoad..., CartFieldGroup bits) say which fields the caller
    // uses; the item is always whole. `holdsAudio`, when given, tells whether
    // the cart's audio file exists.
    std::shared_ptr<HDItem> GetHDItem(const QString &cart, int32_t loadFlags = kLoadForReading,
                                      bool *holdsAudio = nullptr);

    // --- Lists of carts ------------------------------------------------------
    // For a list of every cart number: the stored carts among the whole
    // numbers `first` to `last`, in number order, with their titles and
    // lengths as the catalogue holds them, from one read of the catalogue
    // (no audio file is looked at, so nothing is repaired). False when the
    // catalogue fails.
    bool GetCartSummaries(const QString &first, const QString &last, QList<CartSummary> *carts);
    // The first stored whole cart from `from` on whose title begins with
    // `text` (letter case aside), going round to cart 1 after the highest;
    // "" when there is none or the catalogue fails.
    QString FindCartByTitle(const QString &text, const QString &from);

    // Writes the item's details into the cart. `fieldMask` names the field
    // groups written (CartFieldGroup; -1 and 65535 all); `narrowMask`, when
    // not 0, narrows it to the groups both name. `final`: the cart's audio is
    // complete, so the details are also written into its file (skipped while
    // the file is marked as being edited: a recording or an editor may be
    // writing it). `createFlag`: in, whether a cart without an entry may get
    // one (null: yes); out, whether this save made it. The item's cart
    // number, file name and times are brought up to date; a mask with the
    // audio file's group also records the file's identity and its measured
    // length as AudioFileLength. A cart this object was given as empty and
    // someone else has filled since is not written (srCartInUse). Raises
    // event 2. 0 (srOK) when saved, else a StoreResult.
    int32_t SaveHDItem(const QString &cart, HDItem &item, int32_t fieldMask, int32_t narrowMask = 0,
                       bool final = true, bool *createFlag = nullptr);
    int32_t StoreHDItem(const QString &cart, HDItem &item, int32_t fieldMask, int32_t narrowMask = 0,
                        bool final = true, bool *createFlag = nullptr)
    {
        return SaveHDItem(cart, item, fieldMask, narrowMask, final, createFlag);
    }

    // Empties the cart (CartDeleteFlag bits, read as a 16-bit word): its
    // entry and its files (audio in every type, list companion, peak file,
    // pictures) go. A cart that is already empty counts as emptied. Raises 7
    // (a callback may cancel) and 8, unless 0x4000 or 0x8000 is set.
    // `deleted` as the result: true when the cart is empty afterwards.
    bool DeleteHDItem(const QString &cart, int32_t flags, bool *deleted = nullptr);

    // Moves a cart to another number with its files (CartMoveFlag bits; the
    // second flag is not used). Refused when the destination holds anything,
    // unless cmfReplace. Raises event 6 (old, new).
    bool MoveHDItem(const QString &from, const QString &to, int32_t flags = 0, bool unused = false);
    // Copies a cart to another number: its files (audio, list companion,
    // peak file, pictures) and its details, but not its log, which belongs
    // to the original. Refused when the destination holds anything, unless
    // cmfReplace (CartMoveFlag); a failed copy leaves the destination as it
    // was. Raises event 2 for the destination.
    bool CopyHDItem(const QString &from, const QString &to, int32_t flags = 0, bool unused = false);

    // A play list holding the item (a copy), for loading into a player.
    std::shared_ptr<HDItemList> GetPlayList(const HDItem &item, bool *flag = nullptr) const;

    // --- Files -------------------------------------------------------------
    // Full path of the cart's audio file for an audio file type code; "" for
    // an invalid cart or a type without files.
    QString GetCartFileName(const QString &cart, int32_t fileType) const;
    QString CartFileName(const QString &cart, int32_t fileType) const { return GetCartFileName(cart, fileType); }
    // The cart's audio file as the catalogue knows it (else the first file of
    // any type that exists); "" when it has none.
    QString AudioFileOf(const QString &cart) const;
    // For a walk over every cart number: the audio file of each whole cart
    // from `first` to `last` that has one, as AudioFileOf finds it, in number
    // order, from one read of the catalogue and one listing of the store
    // folder. False when the catalogue fails.
    bool GetAudioFiles(const QString &first, const QString &last, QList<QPair<QString, QString>> *files) const;
    // Path of picture `number` (from 1): as imported, or its sized copy.
    QString GetPictureFile(const QString &cart, int32_t number, bool sized) const;
    QString PictureFileName(const QString &cart, int32_t number, bool sized) const
    {
        return GetPictureFile(cart, number, sized);
    }
    // How many pictures the cart has (pictures 1 .. n whose files exist).
    int32_t PictureCount(const QString &cart) const;

    // Brings an audio file's audio into the cart (CartImportFlag bits) and
    // saves the cart, raising event 2. `sourcePath`: the file the audio
    // came from, when `file` is a copy of it ("": `file` itself).
    // `metadata`: name=value pairs separated by blanks, applied with
    // cifApplyMetadata. Progress goes to the callbacks (ProgressStart,
    // Progress2, ProgressEnd; a Cancel at the start stops the import).
    // Refused: a damaged file (srDamagedAudio, with the reason); a cart that
    // holds audio without cifReplaceAudio ("Cart 01234 already holds
    // audio"), or one this object was given as empty and someone else has
    // filled since, whatever the flags (srCartInUse), decided in the step
    // that puts the audio in place. A refused or failed import leaves the
    // cart as it was.
    // `seen`, when given: the cart's CartState when the person decided on
    // this import; the audio then goes in only while the cart still holds
    // what they saw (empty stays empty, the same audio the same), decided
    // in the same step, else srCartInUse ("Cart 01234 has been changed
    // since this import was set up").
    bool ImportAudioFile(const QString &cart, const QString &file, int32_t flags, const QString &sourcePath = {},
                         const QString &metadata = {}, const QString *seen = nullptr);
    // What the cart holds as its catalogue entry tells it, for an import
    // that may replace only that: the identity of its audio file; "" for a
    // cart without an entry or without audio, or when the catalogue fails.
    QString CartState(const QString &cart);
    // Writes the cart's audio into a new file in `format` (its own format
    // for a null format), with the cart's details in it.
    bool ExportAudioFile(const QString &cart, const QString &destination, const audiofile::AudioFormat *format);
    // Writes the cart as a transport file (the layout is in TransportFile.h)
    // at `destination` through `zip`, whose progress the caller follows and
    // whose cancel stops the export; the entries `zip` held are replaced. A
    // failure (no audio, a cancel, a write error) leaves nothing new at
    // `destination`.
    bool ExportTransportFile(const QString &cart, const QString &destination, zipfile::ZipWriter &zip);
    // Brings a transport file into the cart: the package is unpacked through
    // `unzipper` (whose progress the caller follows and whose cancel stops
    // it) into a temporary folder that always goes, and the audio its
    // description names is imported with the description's details (every
    // field but the audio file's own, and the timing points' actions) over
    // those the audio file carries. `flags`: CartImportFlag bits
    // added to reading the details and applying the description
    // (cifReplaceAudio for a cart that holds audio).
    bool ImportTransportFile(const QString &cart, const QString &package, zipfile::ZipReader &unzipper,
                             int32_t flags = 0);

    // The one function that marks (or unmarks) a cart's audio file as being
    // edited, through the program's CartFileMarker. Unmarking writes the
    // catalogue's details into the file, which saves made while it was
    // marked could not. False without a marker, a file or a valid cart.
    bool MarkCartFileBeingEdited(const QString &cart, bool editing);
    bool IsCartFileBeingEdited(const QString &cart) const;

    // --- Callbacks ---------------------------------------------------------
    // Objects registered through this store object hear the store it is open
    // on: opening it on another folder moves their registrations there, so
    // none is left behind where this object can no longer unregister it.
    bool RegisterCallback(IAudioCallback *callback, bool *result = nullptr);
    bool UnregisterCallback(IAudioCallback *callback, bool *result = nullptr);

    // Tells the store that the caller has put a processed copy of the cart's
    // audio in place of its file (normalised, say): the entry keeps its
    // details and takes the new file's identity and measured length.
    bool CartFileReplaced(const QString &cart);

    // A new temporary in the store folder, named for this workstation and
    // process (StoreTemporaries.h); "" when none can be made.
    QString MakeTemporaryFile(const QString &kind, const QString &suffix = {}) const;

private:
    friend class CartImporter;
    bool fail(int32_t number, const QString &text);
    // A failure of the catalogue: the reason in the store's words for the
    // caller, the engine's words for the trace.
    bool failCatalogue(const QString &text);
    void trace(const QString &line) const;
    // Repairs the cart's entry when its audio file is not the one the entry
    // describes (GetHDItem).
    bool reconcile(const QString &cart);
    // The audio file the cart holds: its entry's (`stored`), else the first
    // of any type; "" when it holds none.
    QString cartAudioFile(const QString &cart, const HDItem *stored) const;
    // The whole numbers `first` to `last` (both whole) within the store's
    // range, 1 to its highest cart: empty when low > high.
    std::pair<qint64, qint64> storeRange(const QString &first, const QString &last) const;
    // Marked as being edited: a recording or an editor is writing it.
    bool isBeingWritten(const QString &file) const;
    bool repairFromFile(const QString &cart, const QString &file);
    // The import's last step: `fresh` (the new audio, beside the cart's
    // file; none when the audio is imported where it lies) becomes `target`
    // and `item` the cart's entry, holding the row; `keep`: the cart's file
    // the import started from, which is no audio in the way.
    // What a save does to the item before it is written: content type and
    // category names resolved, the cart's own file named.
    void prepareItem(const QString &cart, HDItem &item) const;
    // The item as the catalogue keeps it (its file relative to the folder).
    HDItem storedForm(const QString &cart, const HDItem &item) const;
    bool commitImport(const QString &cart, const QString &fresh, const QString &target, HDItem &item, bool replace,
                      const QString &keep, const QString *seen = nullptr);
    bool ready();
    QString storeKey() const;
    bool writeFileDetails(const QString &cart);
    void completeItem(const QString &cart, HDItem &item, bool found) const;
    QStringList cartFiles(const QString &cart) const;
    // The two carts of a move or copy in the store's one form, what the
    // source holds and whether the destination is taken.
    struct CartTransfer {
        QString source;
        QString destination;
        bool sourceFound = false;
        QStringList files;
        bool occupied = false;
    };
    bool transferEnds(const QString &from, const QString &to, int32_t flags, CartTransfer &ends);
    int32_t wholeValueWidth() const;
    bool resolveNames(HDItem &item) const;
    void moveRegistrations(const QString &from, const QString &to);

    QString m_folder;
    // The objects registered through this store object.
    QList<IAudioCallback *> m_registered;
    std::shared_ptr<database::Connection> m_connection;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<CartClaims> m_claims;
    TraceWriter m_trace;
    qint64 m_lastKept = 0;
    std::shared_ptr<audiostore::DarirarerSettings> m_settings;
    std::shared_ptr<audiostore::AudioSettings> m_audioSettings;
    std::shared_ptr<CartFileCopier> m_copier;
    CartFileMarker m_marker;
    QString m_lastError;
    int32_t m_lastErrorNumber = 0;
    // Read at opening and kept: every cart number goes through them.
    int32_t m_options = 0;
    QString m_maxCart;
};

} // namespace audiostore
