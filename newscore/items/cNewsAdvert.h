#pragma once
// An advert break in a bulletin's running order: a slot of a given length at
// a given time, filled on air by the playout station's adverts. It has no
// table and no key of its own, is never edited and raises nothing; its title
// is made from its time on every read.

#include "newscore/items/iNewsItem.h"

namespace newscore {

class cNewsAdvert : public iNewsItem {
    Q_OBJECT
public:
    explicit cNewsAdvert(QObject *parent = nullptr) : iNewsItem(parent) {}

    // The time of the break, in seconds since midnight.
    float ReferenceTime() const { return m_referenceTime; }
    void setReferenceTime(float seconds) { m_referenceTime = seconds; }
    // The length of the break in seconds.
    float AudioDuration() const { return m_audioDuration; }
    void setAudioDuration(float seconds) { m_audioDuration = seconds; }

    // "--Ad. Break hh:mm:ss --"; a title let is ignored.
    QString Title() const override;
    void setTitle(const QString &) override {}
    int16_t Category() const override { return 0; }
    void setCategory(int16_t) override {}
    enNewsItemType ItemType() const override { return nitAdvert; }
    int32_t Reference() const override { return 0; }

private:
    float m_referenceTime = 0.0f;
    float m_audioDuration = 30.0f;
};

} // namespace newscore
