#include "AgdWindowsFixture.h"

#include "Artifacts.h"

#include "machinelog/vst_Registrar.h"
#include "pujcovna/puj_Registrar.h"
#include "tradelinks/obv_Registrar.h"
#include "vehiclelog/vvo_Registrar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace kis::test {

void AgdWindowsFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    // The modules the test links are the ones the centre loads from its module folder.
    for (const QList<const QMetaObject*>* classes :
         {&VvoRegisteredClasses(), &VstRegisteredClasses(), &ObvRegisteredClasses(), &PujRegisteredClasses()})
        ASSERT_FALSE(classes->isEmpty());
    const QDir built(ProgramDir());
    const QDir here(program.path());
    for (const char* module : {"vehiclelog", "machinelog", "tradelinks", "pujcovna"}) {
        const QString file = QStringLiteral("modules/%1.so").arg(QLatin1String(module));
        QFile::link(built.filePath(file), here.filePath(file));
    }
    for (const char* map : {"objects.bpl", "maps.bpl"})
        QFile::copy(built.filePath(QLatin1String(map)), here.filePath(QLatin1String(map)));
}

TrpsEditForm* AgdWindowsFixture::OpenAgendaEditor(const QString& className, const QString& listClassName,
                                                  int mode, const kis::Variant& records)
{
    return OpenEditor(className, mode, records, listClassName);
}

void AgdWindowsFixture::Picture(QWidget& window, const QString& name, QSize size)
{
    window.resize(size);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(window, name));
}

} // namespace kis::test
