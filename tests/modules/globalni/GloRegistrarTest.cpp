#include "GloSession.h"

#include "globalni/glo_Registrar.h"

#include "appframe/centre/ac_CentreLink.h"

#include <QMetaObject>

using namespace kis;
using namespace kis::test;

using GloRegistrarTest = GloTest;

// Every class the module registers is one the module list names, so that the centre finds the
// module, its rights and its security tags for it; and it is found by name once the module is loaded.
TEST_F(GloRegistrarTest, RegisteredClassesAreTheModuleListsClasses)
{
    DbSession novak(db, "NOVAK");
    QStringList listed;
    for (const Row& node :
         novak.Select("SELECT NAME FROM P_SYS$RESOURCES_READ_DOMAIN('modules', 1, 1, 4, NULL, NULL, 0) "
                      "WHERE NAME STARTING WITH 'modules.globalni.globalni.' AND \"TYPE\" = 3"))
        listed << node["NAME"].AsString().section('.', -1);
    ASSERT_TRUE(listed.contains("TGloGridKraje"));
    for (const QMetaObject* metaObject : GloRegisteredClasses()) {
        const QString name = QString::fromLatin1(metaObject->className());
        EXPECT_TRUE(listed.contains(name)) << name.toStdString();
        EXPECT_EQ(FindClass(name), metaObject) << name.toStdString();
    }
}
