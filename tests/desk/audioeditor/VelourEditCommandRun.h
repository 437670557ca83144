#pragma once
// The editor window in the full editor with the steps of its audio toolbar
// commands recorded: each as "name(values)", a surface call followed by the
// progress panel's text at that moment.
#include "VelourEditPlayRun.h"

#include <QLabel>
#include <QVariant>

namespace velouredittest {

struct CommandStep {
    QString name;
    QVariantList values;
    QString progress; // the panel's text when shown, else ""
    int surfaceState = 0;
};

class VelourEditCommandRun : public VelourEditPlayRun {
protected:
    void SetUp() override
    {
        VelourEditPlayRun::SetUp();
        desk::frmVelourEdit::setCommandRecorder([this](const QString &step, const QVariantList &values) {
            CommandStep taken{step, values, {}, 0};
            if (window) {
                if (window->pnlProgress->isVisible())
                    taken.progress = window->lblProgressDesc->text().trimmed();
                taken.surfaceState = window->ctlEditor->State();
            }
            steps.push_back(taken);
        });
    }
    void TearDown() override
    {
        desk::frmVelourEdit::setCommandRecorder({});
        VelourEditPlayRun::TearDown();
    }

    // The window in the full editor over `seconds` of tone, recorded.
    desk::frmVelourEdit *recorded(double seconds = 2)
    {
        window = fullEditor(seconds);
        return window;
    }

    // Runs the command and lets the surface finish it.
    void command(const QString &key)
    {
        steps.clear();
        window->ProcessAudioButton(key);
        waitForSurface(*window);
    }

    void select(double from, double to)
    {
        window->SetSelection(float(from), float(to));
        QCoreApplication::processEvents();
    }

    static QString text(const CommandStep &step)
    {
        QStringList values;
        for (const QVariant &value : step.values)
            values << (value.typeId() == QMetaType::Float ? QString::number(double(value.toFloat()), 'g', 6)
                                                          : value.toString());
        QString line = step.name;
        if (step.name.startsWith(QLatin1String("EditorTransforms::")) || !values.isEmpty())
            line += QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        if (step.name.startsWith(QLatin1String("EditorTransforms::")) && !step.progress.isEmpty())
            line += QStringLiteral(" [") + step.progress + QLatin1Char(']');
        return line;
    }
    QStringList texts() const
    {
        QStringList lines;
        for (const CommandStep &step : steps)
            lines << text(step);
        return lines;
    }
    // The first step of that name, or null.
    const CommandStep *step(const QString &name) const
    {
        for (const CommandStep &taken : steps)
            if (taken.name == name)
                return &taken;
        return nullptr;
    }

    desk::frmVelourEdit *window = nullptr;
    std::vector<CommandStep> steps;
};

} // namespace velouredittest
