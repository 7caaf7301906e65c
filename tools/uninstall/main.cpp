// kestrovan-uninstall: asks whether to remove the system and removes its installation.
#include "uni_Uninstall.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrovan IS"));
    if (ShowConfirmDialog())
        Uninstall(QApplication::applicationDirPath());
    return 0;
}
