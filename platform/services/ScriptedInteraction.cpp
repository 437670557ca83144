#include "ScriptedInteraction.h"

#include <QFileInfo>

namespace services {

void ScriptedInteraction::answer(const QVariant &next)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(next);
}

void ScriptedInteraction::cancelProgressAfter(int updates)
{
    std::lock_guard lock(m_mutex);
    m_cancelAfter = updates;
    m_updates = 0;
}

QList<ShownInteraction> ScriptedInteraction::shown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

QList<ShownInteraction> ScriptedInteraction::shown(const QString &kind) const
{
    std::lock_guard lock(m_mutex);
    QList<ShownInteraction> result;
    for (const ShownInteraction &s : m_shown)
        if (s.kind == kind)
            result.append(s);
    return result;
}

void ScriptedInteraction::clear()
{
    std::lock_guard lock(m_mutex);
    m_shown.clear();
    m_answers.clear();
    m_cancelAfter = -1;
    m_updates = 0;
}

void ScriptedInteraction::record(const QString &kind, const QString &prompt, const QString &title, int style,
                                 const QVariant &offered)
{
    std::lock_guard lock(m_mutex);
    m_shown.append({kind, prompt, title, style, offered});
}

std::optional<QVariant> ScriptedInteraction::next()
{
    std::lock_guard lock(m_mutex);
    if (m_answers.empty())
        return std::nullopt;
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

int ScriptedInteraction::messageBox(const QString &prompt, int style, const QString &title)
{
    record("msgbox", prompt, title, style);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return v ? vbCancel : defaultAnswerOf(style);
    return v->toInt();
}

std::optional<QString> ScriptedInteraction::inputText(const QString &prompt, const QString &title,
                                                      const QString &defaultText)
{
    record("input", prompt, title, 0, defaultText);
    const std::optional<QVariant> v = next();
    if (!v)
        return defaultText;
    if (!v->isValid())
        return std::nullopt;
    return v->toString();
}

QStringList ScriptedInteraction::chooseOpenFiles(const QString &caption, const QString &, const QString &filter,
                                                 bool)
{
    record("open", caption, {}, 0, filter);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return {};
    return v->toStringList();
}

QString ScriptedInteraction::chooseSaveFile(const QString &caption, const QString &path, const QString &)
{
    record("save", caption, {}, 0, path);
    const std::optional<QVariant> v = next();
    return v && v->isValid() ? v->toString() : QString();
}

namespace {

// A chooser's answer: the name (or names) and, in a {name, index} list, the entry.
QVariant chosenNames(const QVariant &answer, int &filterIndex)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return answer;
    const QVariantList parts = answer.toList();
    if (parts.size() > 1)
        filterIndex = parts.at(1).toInt();
    return parts.value(0);
}

} // namespace

QStringList ScriptedInteraction::chooseOpenFilesWithFilter(const QString &caption, const QString &,
                                                           const QString &filter, bool, int &filterIndex)
{
    record("open", caption, {}, filterIndex, filter);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return {};
    int index = filterIndex;
    const QStringList names = chosenNames(*v, index).toStringList();
    if (!names.isEmpty())
        filterIndex = index;
    return names;
}

QString ScriptedInteraction::chooseSaveFileWithFilter(const QString &caption, const QString &path,
                                                      const QString &filter, int &filterIndex)
{
    record("save", caption, {}, filterIndex, path);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return {};
    int index = filterIndex;
    const QString name = chosenNames(*v, index).toString();
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(name)) {
        record("replace", name + QStringLiteral(" already exists.\nDo you want to replace it?"), {},
               vbYesNo | vbExclamation, filter);
        const std::optional<QVariant> replace = next();
        if (!replace || replace->toInt() != vbYes)
            return {};
    }
    filterIndex = index;
    return name;
}

QString ScriptedInteraction::chooseFolder(const QString &caption, const QString &)
{
    record("folder", caption, {}, 0);
    const std::optional<QVariant> v = next();
    return v && v->isValid() ? v->toString() : QString();
}

std::optional<Credentials> ScriptedInteraction::requestCredentials(const CredentialsRequest &request)
{
    record("credentials", request.prompt, request.title, static_cast<int>(request.kind), request.name);
    {
        std::lock_guard lock(m_mutex);
        m_shown.last().wait = request.waitSeconds;
    }
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return std::nullopt;
    const QStringList parts = v->toStringList();
    return Credentials{parts.value(0), parts.value(1), parts.value(2)};
}

std::optional<int> ScriptedInteraction::chooseFromList(const QString &prompt, const QString &title,
                                                       const QStringList &items, int preselected)
{
    record("list", prompt, title, preselected, items);
    const std::optional<QVariant> v = next();
    if (!v)
        return preselected >= 0 && preselected < items.size() ? std::optional<int>(preselected) : std::nullopt;
    if (!v->isValid())
        return std::nullopt;
    const int index = v->typeId() == QMetaType::QString ? int(items.indexOf(v->toString())) : v->toInt();
    return index >= 0 && index < items.size() ? std::optional<int>(index) : std::nullopt;
}

std::optional<QColor> ScriptedInteraction::chooseColour(const QString &title, const QColor &initial)
{
    record("colour", {}, title, 0, initial);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid())
        return std::nullopt;
    const QColor colour = v->value<QColor>();
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<QFont> ScriptedInteraction::chooseFont(const QString &title, const QFont &initial)
{
    record("font", {}, title, 0, initial);
    const std::optional<QVariant> v = next();
    if (!v || !v->isValid() || v->typeId() != QMetaType::QFont)
        return std::nullopt;
    return v->value<QFont>();
}

void ScriptedInteraction::progressBegin(const QString &caption, bool)
{
    record("progress", caption, {}, 0);
}

void ScriptedInteraction::progressUpdate(int percent, const QString &text)
{
    std::lock_guard lock(m_mutex);
    ++m_updates;
    m_shown.append({"progress", text, {}, percent, {}});
}

bool ScriptedInteraction::progressCancelRequested()
{
    std::lock_guard lock(m_mutex);
    return m_cancelAfter >= 0 && m_updates >= m_cancelAfter;
}

void ScriptedInteraction::progressEnd() {}

int ScriptedInteraction::mousePointer() const
{
    std::lock_guard lock(m_mutex);
    return m_pointer;
}

void ScriptedInteraction::setMousePointer(int pointer)
{
    std::lock_guard lock(m_mutex);
    m_pointer = pointer;
}

} // namespace services
