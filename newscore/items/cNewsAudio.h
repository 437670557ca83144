#pragma once
// One audio item in memory: the [Audio] row that ties a cart of the audio
// store (HDReference) to the news database. Every let stores and marks the
// item edited only when the value really changes (texts compared exactly,
// numbers and dates as numbers), so an audio item is edited only by real
// changes. Edited is raised whenever the edited flag changes.
//
// Dates are local OLE dates; 0 is no date.

#include "newscore/items/iNewsItem.h"

#include <QString>
#include <cstdint>

namespace newscore {

class cNewsAudio : public iNewsItem {
    Q_OBJECT
public:
    explicit cNewsAudio(QObject *parent = nullptr) : iNewsItem(parent) {}

    bool IsEdited() const { return m_edited; }
    void setEdited(bool edited) { setEditedFlag(edited); }

    QString HDReference() const { return m_hdReference; }
    void setHDReference(const QString &cart);
    double Created() const { return m_created; }
    void setCreated(double date);
    double LastModified() const { return m_lastModified; }
    void setLastModified(double date);
    int16_t Category() const override { return m_category; }
    void setCategory(int16_t category) override;
    QString Title() const override { return m_title; }
    void setTitle(const QString &title) override;
    QString Author() const { return m_author; }
    void setAuthor(const QString &author);
    float AudioDuration() const { return m_audioDuration; }
    void setAudioDuration(float seconds);
    int32_t Reference() const override { return m_reference; }
    QString OutCue() const { return m_outCue; }
    void setOutCue(const QString &outCue);

    // Engine-internal: the audio reader, the audio save and ClearReference
    // give the key.
    void setReference(int32_t reference);

    enNewsItemType ItemType() const override { return nitAudio; }
    void ResetDates() override;
    void ClearReference() override { setReference(0); }

signals:
    void Edited(bool Edited);

private:
    void setEditedFlag(bool edited);
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        setEditedFlag(true);
    }

    int32_t m_reference = 0;
    QString m_hdReference;
    double m_created = 0.0;
    double m_lastModified = 0.0;
    int16_t m_category = 0;
    QString m_title;
    QString m_author;
    float m_audioDuration = 0.0f;
    QString m_outCue;
    bool m_edited = false;
};

} // namespace newscore
