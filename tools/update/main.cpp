// The updater: started by the application with its path (update mode) or with its path and "-r"
// (restart mode).
#include "frm_Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrovan IS"));
    TForm1 form(QApplication::arguments().mid(1));
    form.show();
    return QApplication::exec();
}
