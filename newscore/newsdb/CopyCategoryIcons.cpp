/*
 * Copies the icon store in its own 1-based order into an image list the caller keeps; an Add that
 * answers false is taken as a duplicate key and raised as an error.
 */
#include "CopyCategoryIcons.h"

#include "cNewsDB.h"

#include "newscore/EngineError.h"

#include "icons/ImageList.h"

namespace newscore {

void CopyCategoryIcons(cNewsDB *Database, ql::ImageList *Images)
{
    if (!Database || !Images)
        return;
    const int16_t count = Database->NumberCategoryIcons();
    for (int16_t index = 1; index <= count; ++index) {
        const CategoryIconEntry icon = Database->CategoryIcon(index);
        if (!Images->Add(icon.Key, icon.Picture))
            throw EngineError(kKeyNotUniqueError,
                              QStringLiteral("Key is not unique in collection (\"%1\")").arg(icon.Key));
    }
}

} // namespace newscore
