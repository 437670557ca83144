#pragma once
// The graphics render services: the one object that makes the renderers the
// program's windows draw with. The main window holds it and the renderer it
// made at start-up, and lends both to other windows.

#include <QObject>
#include <memory>

namespace controls {

class ColourRenderer;

class GraphicsRenderServices : public QObject {
    Q_OBJECT
public:
    explicit GraphicsRenderServices(QObject *parent = nullptr);
    ~GraphicsRenderServices() override;

    // A new renderer on the palette's window colour.
    std::shared_ptr<ColourRenderer> CreateRenderer() const;
};

} // namespace controls
