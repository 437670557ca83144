#pragma once
// Every modal window of the main program is shown through ShowModal, so a
// test can replace the wait by its own handling of the window and no test
// ever blocks on one.
#include <functional>

class QDialog;

namespace desk {

// Shows the dialog modally over its owner and answers its result
// (QDialog::Accepted or Rejected).
int ShowModal(QDialog &dialog);

// Replaces how modal windows are shown; an empty function restores exec().
using ModalShower = std::function<int(QDialog &dialog)>;
ModalShower setModalShower(ModalShower shower);

} // namespace desk
