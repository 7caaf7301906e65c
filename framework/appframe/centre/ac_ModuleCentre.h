#pragma once

#include "ac_CentreLink.h"
#include "appframe/runtime/ac_Logger.h"

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMainWindow;
class QMdiArea;
class QWidget;
class TacAppCentre;
class TacForm;
class TacModuleCentre;
class TacPackageInfo;

// How an agenda module books its records to organisational units. Stored as an integer setting,
// so any value may come; only these three mean something.
enum TModuleUnitsSettings : int
{
    musNone = 0,
    musUnits = 1,
    musUnitsWithItems = 2
};

enum TFormType
{
    aftUnknown,
    aftGrid,
    aftEdit
};

using TSetTaskBarButtonTextEvent = std::function<void(QWidget* frmOwner, const QString& text)>;

// One named right set of a module.
class TacModuleSecurityTag
{
public:
    TacModuleSecurityTag(QObject* owner, QString name, qint64 rights)
        : m_owner(owner), m_name(std::move(name)), m_rights(rights)
    {}

    QObject* Owner() const { return m_owner; }
    const QString& Name() const { return m_name; }
    qint64 Rights() const { return m_rights; }

private:
    QObject* m_owner;
    QString m_name;
    qint64 m_rights;
};

// One tag a form class declares: "module.object", on a page of the form or (no page) the form's
// main tag. Its rights are the module tag's once the rights are resolved, 0 until then.
class TacFormInfoSecurityTag
{
public:
    TacFormInfoSecurityTag(QObject* owner, QString name, QString page)
        : m_owner(owner), m_name(std::move(name)), m_page(std::move(page))
    {}

    QObject* Owner() const { return m_owner; }
    const QString& Name() const { return m_name; }
    const QString& Page() const { return m_page; }
    qint64 Rights() const { return m_rights; }
    void SetRights(qint64 rights) { m_rights = rights; }

    // The text before and after the first "."; both empty when there is none.
    QString GetModulPart() const;
    QString GetObjectPart() const;

private:
    QObject* m_owner;
    QString m_name;
    QString m_page;
    qint64 m_rights = 0;
};

// A form class a module offers, with the tags that decide what the user may do in it.
class TacFormInfo
{
public:
    TacFormInfo(TacPackageInfo& packageInfo, QString formClassName)
        : m_packageInfo(packageInfo), m_formClassName(std::move(formClassName))
    {}

    TacPackageInfo& PackageInfo() const { return m_packageInfo; }
    const QString& FormClassName() const { return m_formClassName; }
    TFormType FormType() const { return m_formType; }
    // The form's picture in the centre's FormSmallImages, -1 when none.
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }
    // The internal parameters the window cannot open without (another window gives them), as
    // its descriptor names them; such a window is no menu item.
    const QStringList& RequiredParameters() const { return m_requiredParameters; }
    void SetRequiredParameters(const QStringList& names) { m_requiredParameters = names; }
    // A window other than a list that its descriptor offers in the module's menu ("menu" 1), such as
    // a dialog that starts a run.
    bool MenuItem() const { return m_menuItem; }
    void SetMenuItem(bool value) { m_menuItem = value; }

    TacFormInfoSecurityTag& AddSecurityTag(std::unique_ptr<TacFormInfoSecurityTag> tag);
    // None outside the list.
    TacFormInfoSecurityTag* GetSecurityTags(int index) const;
    int GetSecurityTagsCount() const { return static_cast<int>(m_securityTags.size()); }
    // The first tag of that name, or of that page, without regard to case.
    TacFormInfoSecurityTag* GetSecurityTagsByName(const QString& name) const;
    TacFormInfoSecurityTag* GetSecurityTagsByPageName(const QString& page) const;
    // The first tag without a page.
    TacFormInfoSecurityTag* GetMainSecurityTag() const;
    // The bit of the main tag's rights; a form without a main tag grants none.
    bool IsRightEnabled(int bit) const;

private:
    TacPackageInfo& m_packageInfo;
    QString m_formClassName;
    TFormType m_formType = aftUnknown;
    int m_imageIndex = -1;
    QStringList m_requiredParameters;
    bool m_menuItem = false;
    std::vector<std::unique_ptr<TacFormInfoSecurityTag>> m_securityTags;
};

// The plugin library of a module, "<program folder>/modules/<name>.so", and its form classes.
// A loaded library stays loaded until the program ends; loading it registers its form classes.
class TacPackageInfo
{
public:
    TacPackageInfo(TacModuleCentre& moduleCentre, QString packageName)
        : m_moduleCentre(moduleCentre), m_packageName(std::move(packageName))
    {}

    TacModuleCentre& ModuleCentre() const { return m_moduleCentre; }
    const QString& PackageName() const { return m_packageName; }
    bool PackageLoaded() const { return m_packageLoaded; }
    // "<program folder>/modules/<name>.so"; a name with a path in it is never loaded.
    QString FileName() const;

    TacFormInfo& AddFormInfo(const QString& formClassName);
    // None outside the list.
    TacFormInfo* GetFormInfos(int index) const;
    int GetFormInfosCount() const { return static_cast<int>(m_formInfos.size()); }

    // Loads the library; a failure is shown to the user and gives False.
    bool Load();
    // Nothing: a loaded library stays.
    void UnLoad() {}

private:
    TacModuleCentre& m_moduleCentre;
    QString m_packageName;
    bool m_packageLoaded = false;
    std::vector<std::unique_ptr<TacFormInfo>> m_formInfos;
};

// One agenda module of the company: what its descriptor says, its security tags and its package.
// It owns the windows its forms open, so freeing it frees them. Only the centre creates modules;
// its object name is the module's (and package's) name.
class TacModuleCentre : public QObject, public TacModuleCentreLink
{
    Q_OBJECT
public:
    TacModuleCentre(TacAppCentre& centre, const QString& name);
    ~TacModuleCentre() override;

    TacAppCentre& Centre() const { return m_centre; }

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& value) { m_caption = value; }
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& value) { m_hint = value; }
    const QString& ImageName() const { return m_imageName; }
    void SetImageName(const QString& value) { m_imageName = value; }
    bool Internal() const { return m_internal; }
    void SetInternal(bool value) { m_internal = value; }
    int Position() const { return m_position; }
    void SetPosition(int value) { m_position = value; }
    const QString& TableNamePrefix() const { return m_tableNamePrefix; }
    void SetTableNamePrefix(const QString& value) { m_tableNamePrefix = value; }
    qint64 Rights() const { return m_rights; }
    void SetRights(qint64 value) { m_rights = value; }
    TModuleUnitsSettings UnitsSettings() const { return m_unitsSettings; }
    void SetUnitsSettings(TModuleUnitsSettings value) { m_unitsSettings = value; }
    // Pictures in the centre's ModuleLargeImages and ModuleSmallImages, -1 when none.
    int LargeImageIndex() const { return m_largeImageIndex; }
    void SetLargeImageIndex(int value) { m_largeImageIndex = value; }
    int SmallImageIndex() const { return m_smallImageIndex; }
    void SetSmallImageIndex(int value) { m_smallImageIndex = value; }

    // The module descriptor; none until the module's menu node was read.
    const QDomDocument* Descriptor() const { return m_descriptor ? &*m_descriptor : nullptr; }
    void SetDescriptor(const QDomDocument& descriptor) { m_descriptor = descriptor; }

    TacLogger* Logger() const override { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    TacPackageInfo& PackageInfo() const { return *m_packageInfo; }

    TacModuleSecurityTag& AddSecurityTag(std::unique_ptr<TacModuleSecurityTag> tag);
    // None outside the list.
    TacModuleSecurityTag* GetSecurityTags(int index) const;
    int GetSecurityTagsCount() const { return static_cast<int>(m_securityTags.size()); }
    // The first tag of that name without regard to case.
    TacModuleSecurityTag* GetSecurityTagsByName(const QString& name) const;

    // The MDI children of the main window whose owner is this module, topmost first.
    int GetMDIChildCount() const;
    // None when there are fewer.
    TacForm* GetMDIChildren(int index) const;

    // Closes the module's MDI children (last first), then frees the module and takes it off the
    // centre's list: the object is gone when True comes back. An error is shown and gives False.
    bool Close();

    void SetTaskBarButtonText(QWidget* form, const QString& text);
    TSetTaskBarButtonTextEvent OnSetTaskBarButtonText;

private:
    QList<TacForm*> MDIChildren() const;

    TacAppCentre& m_centre;
    QString m_caption;
    QString m_hint;
    QString m_imageName;
    bool m_internal = false;
    int m_position = -1;
    QString m_tableNamePrefix;
    qint64 m_rights = 0;
    TModuleUnitsSettings m_unitsSettings = musUnitsWithItems;
    int m_largeImageIndex = -1;
    int m_smallImageIndex = -1;
    std::optional<QDomDocument> m_descriptor;
    QPointer<TacLogger> m_logger;
    std::unique_ptr<TacPackageInfo> m_packageInfo;
    std::vector<std::unique_ptr<TacModuleSecurityTag>> m_securityTags;
};

// The host's main window: the first top-level main window; and the MDI area in its centre.
QMainWindow* acMainWindow();
QMdiArea* acMainMDIArea();
// Windows tagged so are the host's own: the centre's shutdown leaves them open.
constexpr int acHostWindowTag = 1000;
// A window's tag: its integer property "Tag", 0 when it has none.
int WindowTag(const QWidget* window);
