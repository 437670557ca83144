#pragma once
// Cart routines of the main program: whether a user may edit a cart of the
// audio store. A user may edit the carts of the personal edit area
// (directory::UserCartRights), or every cart when exempt from cart rights.

#include <QString>
#include <memory>

namespace directory {
class Directory;
class DirectoryUser;
} // namespace directory

namespace AudioManipulation_FN {

// For the run's directory (desk::programObjects()); False without one.
bool CanEditCart(const QString &Cart, bool ShowMessage);
// For the directory's current user; False for an empty cart text, no
// directory or nobody logged in.
bool CanEditCartInDirectory(const directory::Directory *directory, const QString &Cart, bool ShowMessage);
// For the user: the cart text's numeric value, rounded to a whole number,
// tested against the user's rights. A refusal with ShowMessage shows
// "You are not allowed to edit cart " and the cart text as given.
bool CanUserEditCart(const directory::DirectoryUser *user, const QString &Cart, bool ShowMessage);

} // namespace AudioManipulation_FN
