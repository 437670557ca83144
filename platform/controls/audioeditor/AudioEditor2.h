#pragma once
// The audio editor's editing surface: draws an editable audio document (its
// channels, the selection, the cursor, the play or record position, the
// markers with their names, colours and lengths, a time scale and a level
// scale) and runs its file, edit, transport and view operations.
//
// Positions are sample frames (Cursor()); results are 0 or a run-time error
// number (audiofile/AudioFileErrors.h) with LastError() saying what went
// wrong. While a long operation runs State() answers 3 (the only busy value)
// and every other operation is refused. Opening a file and mixing return
// once the work has started; inserting a file, copying, saving and pasting
// from the desktop return when done. AudioChanged ends every operation that
// changed the audio.
//
// A click places the cursor, a drag selects (with Shift it extends the
// selection), a marker can be dragged (MarkerMoved with its number, from 1;
// a line marker at the very start, a point not set, is not grabbed: a press
// there starts a selection),
// a double click raises SelectView; every press and release raises
// MouseActivity (button, shift, x, y). With the mouse-marker events switch
// on, MarkerEntered and MarkerLeft follow the pointer over the markers.
//
// Play modes: 1 the selection, or from the cursor to the end without one,
// stopping at its end; 2 from the selection's start (or the cursor) to the
// end; 3 the selection (without one the whole audio) in a loop. Record (2)
// records from device 1 at the cursor, replacing the selection, as one undo
// step, until Stop, or until a limit ends it (an input that does not keep
// time, a nearly full disk: RecordingStopped with the reason). Without an
// input device it is refused and InputDeviceMissing() says so.
//
// The clip area is "clipboard.wav" in the temporary folder (ClipFile). A cut
// or copy writes it at once in the copying audio's own rate and channels and
// keeps its pieces too: a paste into that same audio splices the pieces, a
// paste into any other audio (another cart opened in this surface, or a clip
// another surface wrote) inserts the file, converted as a file insert is.

#include "EditorChannels.h"
#include "EditorCursor.h"
#include "EditorFileFormat.h"
#include "EditorMarkers.h"
#include "EditorSettings.h"
#include "EditorTransforms.h"

#include "audioedit/AudioDocument.h"
#include "audioedit/AudioTransport.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace controls {

class AudioEditor2 : public QWidget {
    Q_OBJECT
public:
    enum EditorState { esStopped = 0, esPlaying = 1, esRecording = 2, esBusy = 3, esPaused = 5 };

    explicit AudioEditor2(QWidget *parent = nullptr);
    ~AudioEditor2() override;

    EditorCursor &Cursor() { return m_cursor; }
    EditorMarkers &Markers() { return m_markers; }
    EditorChannels &Channels() { return m_channels; }
    EditorTransforms &Transforms() { return m_transforms; }
    EditorRecorder &Recorder() { return m_recorder; }
    EditorScale &TimeScale() { return m_timeScale; }
    EditorScale &LevelScale() { return m_levelScale; }
    // 1 the recording device, 2 the playback device.
    EditorDevice &Device(int index) { return index == 1 ? m_recordingDevice : m_playbackDevice; }
    EditorColours &Colours() { return m_colours; }
    // The output-format object (the setters of every save kind).
    audioedit::OutputFormat &OutputFormat() { return m_document.outputFormat(); }
    // The open audio's rate and channels, and the save option.
    EditorFileFormat &FileFormat() { return m_fileFormat; }
    int32_t SampleRate() const { return m_document.rate(); }
    int16_t ChannelCount() const { return int16_t(m_document.channels()); }
    bool MouseMarkerEvents() const { return m_mouseMarkerEvents; }
    void setMouseMarkerEvents(bool on) { m_mouseMarkerEvents = on; }
    // Ends with "/"; the work files and the clip area go there.
    QString TempFolder() const { return m_document.temporaryFolder(); }
    void setTempFolder(const QString &folder);
    // The format of headerless ".pcm" files (the store's format).
    void setRawFormat(int32_t rate, int16_t channels) { m_document.setRawFormat(rate, channels); }
    QString LastError() const { return m_lastError; }
    // True while AudioChanged reports the end of an operation that failed
    // on the worker (opening, processing): LastError() then says why.
    bool ChangeFailed() const { return m_changeFailed; }

    int32_t State() const;

    // File.
    int32_t OpenFile(const QString &path);
    int32_t NewAudio(int32_t sampleRate, int16_t channels);
    int32_t SaveFile(const QString &path, bool selectionOnly = false, int32_t kind = 0);
    // Copies the output-format object (the window's own settings object).
    void SaveFormat(const audioedit::OutputFormat &format) { m_document.outputFormat() = format; }
    int32_t CloseFile();
    QString ClipFile() const;

    // Transport.
    int32_t Play();
    int32_t Play(int32_t &mode);
    int32_t Pause();
    int32_t Resume();
    int32_t Stop();
    int32_t Record(int32_t mode = 2);
    // Whether the last Record was refused because no input device was found.
    bool InputDeviceMissing() const { return m_inputDeviceMissing; }

    // View.
    void ZoomFull();
    void ZoomOut();
    void ZoomSelection();
    void ZoomTo(int64_t first, int64_t last);

    // Edits.
    int32_t Cut();
    int32_t Copy();
    int32_t Paste();
    int32_t Delete();
    int32_t Undo();
    int32_t Redo();
    bool CanUndo() const { return m_document.canUndo(); }
    bool CanRedo() const { return m_document.canRedo(); }
    void BeginInsert() { m_document.beginInsert(); }
    void EndInsert() { m_document.endInsert(); }
    int32_t InsertFile(const QString &path);
    int32_t MixPaste(double existingPercent, double newPercent);
    int32_t MixInsertFile(double existingPercent, const QString &path, double newPercent);
    int32_t CopyToClipboard();
    int32_t PasteFromClipboard();

    // The document and the transport (tests, and the window's own reading).
    audioedit::AudioDocument &document() { return m_document; }
    audioedit::AudioTransport &transport() { return m_transport; }
    // The x of a frame in the wave area, and the frame at an x.
    int xOfFrame(int64_t frame) const;
    int64_t frameAtX(int x) const;
    QRect waveArea() const;

signals:
    void Progress(int percent);
    void AudioChanged();
    void CursorChanged();
    void PositionChanged();
    void PlayStopped();
    void RecordingStopped(const QString &reason);
    void Levels(int left, int right);
    void MarkerMoved(int index);
    void MarkerEntered(int index);
    void MarkerLeft(int index);
    void SelectView();
    void MouseActivity(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class EditorCursor;
    friend class EditorMarkers;
    friend class EditorChannels;
    friend class EditorTransforms;

    QString clipPath() const;
    int32_t refuse();
    int32_t result(int32_t rc);
    // The stretch an edit at the cursor replaces: the selection, or none.
    void editRange(int64_t &first, int64_t &last) const;
    audioedit::AudioDocument::Done placeCursorAfter();
    void onAudioChanged();
    void redraw();
    void renderImage();
    void drawScales(QPainter &painter);
    void drawWave(QPainter &painter, const QRect &area);
    void drawMarkers(QPainter &painter, const QRect &area);
    // The marker a press at x grabs (from 1); 0 for none.
    int markerAt(int x) const;
    void endMarkerDrag();
    int32_t startPlay(int32_t mode);

    audioedit::AudioDocument m_document;
    audioedit::AudioTransport m_transport;
    EditorCursor m_cursor;
    EditorMarkers m_markers;
    EditorChannels m_channels;
    EditorTransforms m_transforms;
    EditorRecorder m_recorder;
    EditorScale m_timeScale;
    EditorScale m_levelScale;
    EditorDevice m_recordingDevice;
    EditorDevice m_playbackDevice;
    EditorColours m_colours;
    EditorFileFormat m_fileFormat{*this};
    bool m_mouseMarkerEvents = true;
    QString m_lastError;
    bool m_changeFailed = false;
    bool m_inputDeviceMissing = false;
    int32_t m_playMode = 2;
    bool m_zoomAfterOpen = false;

    // The clip as pieces of the audio it was copied from, usable while that
    // audio is still open and the clip file is still the one written here.
    bool clipPiecesUsable() const;
    audioedit::PieceList m_clip;
    uint64_t m_clipAudio = 0;
    QString m_clipStamp;

    // Drawing.
    QImage m_image;
    bool m_imageStale = true;

    // Mouse.
    enum class Drag { None, Select, Marker };
    Drag m_drag = Drag::None;
    int64_t m_anchor = 0;
    int m_dragMarker = 0;
    int m_hoverMarker = 0;
};

} // namespace controls
