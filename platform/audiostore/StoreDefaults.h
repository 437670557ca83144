#pragma once
// What a new store starts with: its content types (numbered by position),
// its music categories, and the defaults of its settings.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace audiostore {

// Content type 1 is music, whose categories are of kind 7; content type 18
// is news audio, the type the newsroom files its carts under.
inline constexpr int32_t kContentTypeMusic = 1;
inline constexpr int32_t kContentTypeNews = 18;
inline constexpr int32_t kMusicCategoryKind = 7;

struct DefaultContentType {
    QString name;
    QString alias;
    QString matchText;
};

QList<DefaultContentType> DefaultContentTypes();
// By number from 0; an empty name is a number without a category (0 is
// never a category, so "no category" and category 0 cannot be confused).
QStringList DefaultMusicCategories();

// Cart numbers of a new store: whole numbers of five digits, 1 to 99999.
inline constexpr int kDefaultMaxCart = 99999;

} // namespace audiostore
