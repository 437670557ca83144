#pragma once
// A text document that loads nothing it names: pictures, style sheets and
// every other resource in its HTML stay empty, whatever their address. The
// controls show text from the news database, wire services and outside
// pages, which must never make them read files or reach the network.
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace controls {

class InertDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace controls
