#pragma once
// The bulletin clock: a white face with a grey-to-white band across its top,
// a position arc that grows clockwise from twelve o'clock as the bulletin
// runs, and inside it one wedge per bulletin item, from the item's start to
// its end against the bulletin's length. Selected wedges are drawn last, in
// their highlight colour. Every number it draws is set by the client.
//
// Apartment-style: created and called on the client's user-interface thread
// only, so its reference count is a plain counter.

#include "ISpinner.h"

#include <QBrush>
#include <QPen>
#include <optional>
#include <vector>

class QPainter;

namespace WhirletLib {

class Spinner final : public ISpinner {
public:
    Spinner();
    ~Spinner();
    Spinner(const Spinner &) = delete;
    Spinner &operator=(const Spinner &) = delete;

    HRESULT QueryInterface(const char *interfaceId, void **object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT Draw() override;
    HRESULT Clear() override;
    HRESULT Initialise(QImage *hdc, VARIANT_BOOL *bRet) override;
    HRESULT AddWedge(int32_t StartSeconds, int32_t EndSeconds, OLE_COLOR FillColour,
                     OLE_COLOR HighlitColour, int32_t Tag) override;
    HRESULT get_InnerRadius(int32_t *pVal) override;
    HRESULT put_InnerRadius(int32_t newVal) override;
    HRESULT get_OuterRadius(int32_t *pVal) override;
    HRESULT put_OuterRadius(int32_t newVal) override;
    HRESULT get_OuterColour(OLE_COLOR *pVal) override;
    HRESULT put_OuterColour(OLE_COLOR newVal) override;
    HRESULT get_CentreX(int32_t *pVal) override;
    HRESULT put_CentreX(int32_t newVal) override;
    HRESULT get_CentreY(int32_t *pVal) override;
    HRESULT put_CentreY(int32_t newVal) override;
    HRESULT get_BackgroundWidth(int32_t *pVal) override;
    HRESULT put_BackgroundWidth(int32_t newVal) override;
    HRESULT get_BulletinLength(float *pVal) override;
    HRESULT put_BulletinLength(float newVal) override;
    HRESULT SelectWedge(int32_t Tag) override;
    HRESULT UnselectWedge(int32_t Tag) override;
    HRESULT get_CurrentPosition(float *pVal) override;
    HRESULT put_CurrentPosition(float newVal) override;

private:
    struct Wedge {
        int32_t StartSeconds;
        int32_t EndSeconds;
        OLE_COLOR FillColour;
        int32_t Tag;
        OLE_COLOR HighlitColour;
        bool selected;
    };

    // Degrees clockwise from three o'clock of a time against the bulletin's length.
    float angleOf(float seconds) const;
    void drawWedge(QPainter &painter, const Wedge &wedge) const;
    // A pie of the clock's centre: filled with `brush`, outlined with `pen`.
    void drawPie(QPainter &painter, int32_t radius, float startAngle, float sweepAngle,
                 const QBrush &brush, const QPen &pen) const;

    uint32_t m_references = 0;
    QImage *m_surface = nullptr; // the client's picture; null: not initialised

    // Made by the puts of OuterColour and BackgroundWidth, kept until replaced.
    std::optional<QBrush> m_positionBrush;
    std::optional<QPen> m_positionPen;
    std::optional<QBrush> m_backgroundBrush;

    int32_t m_InnerRadius = 0;
    int32_t m_OuterRadius = 0;
    OLE_COLOR m_OuterColour = 0;
    int32_t m_CentreX = 0;
    int32_t m_CentreY = 0;
    int32_t m_BackgroundWidth = 0;
    float m_BulletinLength = 0.0f;
    float m_CurrentPosition = 0.0f;
    std::vector<Wedge> m_wedges;
};

} // namespace WhirletLib
