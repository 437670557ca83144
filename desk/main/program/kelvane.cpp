// The main program. Everything it does is in the desk/main library, so the
// tests drive the same code.
#include "Deliverable.h"
#include "startup/DisplayCheck.h"
#include "startup/MainProgram.h"

#include <QApplication>
#include <cstdio>

QL_DEFINE_DELIVERABLE("Kelvane")

int main(int argc, char **argv)
{
    if (const QString missing = desk::MissingDisplayMessage(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    QApplication app(argc, argv);
    return desk::RunMainProgram(QApplication::arguments().mid(1));
}
