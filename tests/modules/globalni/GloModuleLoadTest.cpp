#include "../../appframe/CentreTestSupport.h"
#include "../../db/DbSession.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/models/ac_Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The plugin where the program has it, beside the libraries it needs.
QString Plugin()
{
    return QDir(kis::test::ProgramDir()).filePath(QStringLiteral("modules/globalni.so"));
}

// Whether the process holds the library, without loading it.
bool IsLoaded(const QString& file)
{
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

// The company database's module list names the module; the centre loads its plugin from the
// program's module folder when one of its classes is first asked for, and only then.
TEST(GloModuleLoadTest, TheCentreLoadsThePluginOnTheFirstRequestForOneOfItsClasses)
{
    kis::test::TestDatabase db;
    kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
    TestConnection user(db, QStringLiteral("NOVAK"));
    ShownErrors shown;
    TacAppCentre centre{nullptr, kis::test::ProgramDir()};
    TacResources resources;
    TacDBSettings dbSettings;
    resources.SetTransaction(&user.transaction);
    ASSERT_TRUE(centre.LoadModulesFrom(&resources, &dbSettings));

    TacModuleCentre* module = centre.GetModuleByName(QStringLiteral("globalni"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Caption(), QStringLiteral("Společné registry"));
    EXPECT_EQ(module->TableNamePrefix(), QStringLiteral("GLO_"));
    const TacPackageInfo& package = module->PackageInfo();
    EXPECT_EQ(QFileInfo(package.FileName()).canonicalFilePath(), QFileInfo(Plugin()).canonicalFilePath());
    ASSERT_NE(centre.FindFormInfo(QStringLiteral("TGloGridKraje")), nullptr);
    EXPECT_EQ(&centre.FindFormInfo(QStringLiteral("TGloGridKraje"))->PackageInfo(), &package);
    EXPECT_FALSE(package.PackageLoaded());
    EXPECT_FALSE(IsLoaded(Plugin()));

    // A class no module lists loads nothing.
    EXPECT_EQ(centre.GetClass(QStringLiteral("TNeznamaTrida"), true), nullptr);
    EXPECT_FALSE(IsLoaded(Plugin()));

    centre.GetClass(QStringLiteral("TGloGridKraje"), true);
    EXPECT_TRUE(package.PackageLoaded());
    EXPECT_TRUE(IsLoaded(Plugin()));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}
