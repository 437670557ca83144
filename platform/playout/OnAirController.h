#pragma once
// The playout system's on-air controller as the main program hears it: the
// grant flags of the on-air control it holds, and the events of control
// granted, control ended and each control message. Nothing here makes one;
// a playout system that offers on-air control supplies it.

#include <QObject>
#include <QString>
#include <cstdint>

namespace playout {

class OnAirController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int32_t GrantFlags() const { return m_grantFlags; }
    void setGrantFlags(int32_t flags) { m_grantFlags = flags; }

signals:
    void OnAirControlGranted();
    void OnAirControlEnded();
    void OnAirControlMessage(const QString &MessageText);

private:
    int32_t m_grantFlags = 0;
};

} // namespace playout
