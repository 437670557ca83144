#pragma once
// The bulletin clock as its client sees it: the interface `ISpinner` of the
// class `Spinner` that the library "libwhirlet.so" serves. A client creates it
// by its class identifier (config/ClassFactory.h) and draws through it into a
// picture it owns.
//
// Every member answers a result code. The properties are get_/put_ pairs; a
// put changes nothing on screen until the next Draw.

#include "config/ComInterfaces.h"

class QImage;

namespace WhirletLib {

using config::HRESULT;
using config::OLE_COLOR;
using config::VARIANT_BOOL;

inline constexpr const char *CLSID_Spinner = "{8CC49C28-4EF4-4933-9850-89E73C2A0818}";
inline constexpr const char *IID_ISpinner = "{1D09D8B2-4ABC-4EAA-B7A6-1D8B99A5AD06}";

class ISpinner : public config::IUnknown {
public:
    // Redraws the control: the whole clock into the picture given to
    // Initialise, complete when the call returns. Draws nothing before a
    // successful Initialise. S_OK.
    virtual HRESULT Draw() = 0;
    // Clears the control: removes every wedge, then draws. S_OK.
    virtual HRESULT Clear() = 0;
    // Initialises the control on the client's picture, which the client keeps
    // alive as long as the object and paints in its paint event; the client
    // may give the picture a new size (assign a new QImage to it) at any time.
    // S_OK with *bRet 1; S_FALSE with *bRet 0 when the picture cannot be drawn
    // on (null, or a format no painter takes); E_INVALIDARG for no picture.
    virtual HRESULT Initialise(QImage *hdc, VARIANT_BOOL *bRet) = 0;
    // Adds a wedge, unselected; nothing when the start equals the end. S_OK.
    virtual HRESULT AddWedge(int32_t StartSeconds, int32_t EndSeconds, OLE_COLOR FillColour,
                             OLE_COLOR HighlitColour, int32_t Tag) = 0;
    // Radius of inner circle (the wedges), pixels. get: E_POINTER for null.
    virtual HRESULT get_InnerRadius(int32_t *pVal) = 0;
    virtual HRESULT put_InnerRadius(int32_t newVal) = 0;
    // Radius of outer position arc, pixels. get: E_POINTER for null.
    virtual HRESULT get_OuterRadius(int32_t *pVal) = 0;
    virtual HRESULT put_OuterRadius(int32_t newVal) = 0;
    // Colour of outer position arc (0x00BBGGRR). get: E_POINTER for null.
    virtual HRESULT get_OuterColour(OLE_COLOR *pVal) = 0;
    virtual HRESULT put_OuterColour(OLE_COLOR newVal) = 0;
    // Centre X and Y co-ordinates, in pixels from the picture's top left.
    // These getters and those below write nothing for null and answer S_OK.
    virtual HRESULT get_CentreX(int32_t *pVal) = 0;
    virtual HRESULT put_CentreX(int32_t newVal) = 0;
    virtual HRESULT get_CentreY(int32_t *pVal) = 0;
    virtual HRESULT put_CentreY(int32_t newVal) = 0;
    // Width of container: the grey-to-white band across the top, pixels.
    virtual HRESULT get_BackgroundWidth(int32_t *pVal) = 0;
    virtual HRESULT put_BackgroundWidth(int32_t newVal) = 0;
    // Gets or sets the length of the Bulletin, seconds: a full turn.
    virtual HRESULT get_BulletinLength(float *pVal) = 0;
    virtual HRESULT put_BulletinLength(float newVal) = 0;
    // Selects, unselects every wedge with the tag; no such wedge is no error.
    virtual HRESULT SelectWedge(int32_t Tag) = 0;
    virtual HRESULT UnselectWedge(int32_t Tag) = 0;
    // Gets or sets the position in seconds of the outer arc; a value above
    // the bulletin's length (or one that does not compare) is ignored. S_OK.
    virtual HRESULT get_CurrentPosition(float *pVal) = 0;
    virtual HRESULT put_CurrentPosition(float newVal) = 0;

protected:
    ~ISpinner() = default;
};

} // namespace WhirletLib
