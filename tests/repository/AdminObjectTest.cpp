/*
 * Builds a small tree of administration objects from class registrations and checks how it is
 * created, refreshed, searched and taken down. The fixture creates the tree anew for each of its
 * tests, with one child that always fails to refresh, so every such test starts with one error
 * already shown. From there the tests follow what moves along the tree: flags and after-execute
 * handlers climb towards the root, while a class creator set on the root is seen from below. The
 * last tests cover objects that vanish during an action or fail while being made.
 */
#include "../appframe/FakeCentre.h"
#include "RepositoryTestSupport.h"

#include "repository/admin/rps_AdminFrame.h"
#include "repository/admin/rps_AdminObject.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/runtime/ac_Component.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

// A small administration tree: A above B and C, B above D. E derives from A and gets no
// children of A's registrations.
class TaoTestA : public TrpsAdminObject, public IaoGridView, public IaoActions
{
    Q_OBJECT
public:
    // Q_INVOKABLE exposes the constructor to QMetaObject::newInstance(). The registrations below
    // pass only a staticMetaObject and no factory function, so keep the mark and the parent
    // argument on the test classes.
    Q_INVOKABLE explicit TaoTestA(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        SetLevelID(QStringLiteral("Server"));
        SetNodeCaption(QStringLiteral("Databázový server"));
    }
    // Counts the call before handing it to the base class, which does the real refresh; the tree
    // test expects exactly one call from creation.
    void Refresh() override
    {
        ++refreshed;
        TrpsAdminObject::Refresh();
    }
    int refreshed = 0;
};

class TaoTestB : public TrpsAdminObject, public IaoIcon, public IaoFrameView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestB(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        SetLevelID(QStringLiteral("Firmy"));
        SetNodeCaption(QStringLiteral("Firmy"));
    }
    int GetImageIndex() const override { return 104; }
    QString GetFrameClassName() const override { return QStringLiteral("TTestAdminFrame"); }
};

class TaoTestC : public TrpsAdminObject, public IaoRefresh, public IaoHelp
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestC(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        // Creation then only marks this object, and Refreshed() stays false until Refresh() is
        // called on it directly.
        SetRefreshOnDemand(true);
    }
    int GetHelpContext() const override { return 120; }
};

class TaoTestD : public TrpsAdminObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestD(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        SetLevelID(QStringLiteral("Uzivatele"));
        SetNodeCaption(QStringLiteral("Uživatelé"));
    }
    // Throws on each call, so building the tree also proves that one failing child does not stop
    // the others.
    void Refresh() override { throw std::runtime_error("Uživatele nelze načíst"); }
};

class TaoTestE : public TaoTestA
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestE(TrpsAdminObject* parent = nullptr) : TaoTestA(parent) {}
};

class TaoTestRootOfFailing : public TrpsAdminObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestRootOfFailing(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        // Raised here and lowered in the destructor, so a count that has grown after a failed
        // creation means a root was left behind.
        ++alive;
    }
    ~TaoTestRootOfFailing() override { --alive; }
    static inline int alive = 0;
};

class TaoTestFailing : public TrpsAdminObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoTestFailing(TrpsAdminObject* parent = nullptr) : TrpsAdminObject(parent)
    {
        // Leaves the constructor by an exception: C++ destroys the base part already built, but
        // the destructor of this class never runs.
        throw std::runtime_error("Nelze se připojit");
    }
};

namespace {

// B and C name A as their parent before A itself is registered on the last of these lines, so a
// registration may come ahead of its parent's. The fixture relies on B having index 0 and C index
// 1, the order used here.
const TrpsAdminObjectRegistrar registerB(TaoTestB::staticMetaObject, &TaoTestA::staticMetaObject);
const TrpsAdminObjectRegistrar registerC(TaoTestC::staticMetaObject, &TaoTestA::staticMetaObject);
const TrpsAdminObjectRegistrar registerD(TaoTestD::staticMetaObject, &TaoTestB::staticMetaObject);
const TrpsAdminObjectRegistrar registerA(TaoTestA::staticMetaObject, nullptr);

class AdminObjectTest : public ::testing::Test
{
protected:
    AdminObjectTest() : root(TrpsAdminObject::Create<TaoTestA>(nullptr, true)) {}
    // Runs before the members are destroyed, so the error recorder outlives the whole tree.
    ~AdminObjectTest() override { delete root; }

    TrpsAdminObject* B() const { return root->GetItem(0); }
    TrpsAdminObject* C() const { return root->GetItem(1); }
    // Looks the object up through B each time. A test that removes D must keep its id or a
    // QPointer beforehand, as it can't be reached this way afterwards.
    TrpsAdminObject* D() const { return B()->GetItem(0); }

    // Has to stay above root: members are initialised in the order of declaration, and creating
    // the tree already reports D's error, which this object records.
    ShownErrors shown;
    TaoTestA* root;
};

TEST_F(AdminObjectTest, TreeOfRegisteredClassesIsBuiltAndRefreshed)
{
    ASSERT_EQ(root->GetItemsCount(), 2);
    EXPECT_NE(qobject_cast<TaoTestB*>(B()), nullptr);
    EXPECT_NE(qobject_cast<TaoTestC*>(C()), nullptr);
    ASSERT_EQ(B()->GetItemsCount(), 1);
    EXPECT_NE(qobject_cast<TaoTestD*>(D()), nullptr);
    EXPECT_EQ(D()->ParentObject(), B());
    // The root refreshed once; a child refreshed on demand was only marked; a failing child was
    // shown and the rest went on.
    EXPECT_EQ(root->refreshed, 1);
    EXPECT_TRUE(root->Refreshed());
    EXPECT_FALSE(C()->Refreshed());
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Uživatele nelze načíst")});
    EXPECT_TRUE(root->GetHasRegisteredChildObjects());
    EXPECT_FALSE(D()->GetHasRegisteredChildObjects());
    // The lookup ignores case, and an unknown name gives null instead of an error.
    EXPECT_EQ(GetAdminObjectClassByName(QStringLiteral("taotestd")), &TaoTestD::staticMetaObject);
    EXPECT_EQ(GetAdminObjectClassByName(QStringLiteral("TaoNeni")), nullptr);

    // A subclass of a registered parent gets none of its children.
    std::unique_ptr<TrpsAdminObject> sub(TrpsAdminObject::Create<TaoTestE>(nullptr, true));
    EXPECT_EQ(sub->GetItemsCount(), 0);
}

TEST_F(AdminObjectTest, InterfacesAreWhatEachObjectOffers)
{
    // Held as base pointers, so each dynamic_cast below asks the real object at run time. An
    // interface that is present adds its letter and a missing one a dash; B offers icon and frame,
    // hence --IF--.
    TrpsAdminObject* objects[] = {root, B(), C(), D()};
    QStringList offered;
    for (TrpsAdminObject* object : objects) {
        QString kinds;
        kinds += dynamic_cast<IaoGridView*>(object) ? u'G' : u'-';
        kinds += dynamic_cast<IaoActions*>(object) ? u'A' : u'-';
        kinds += dynamic_cast<IaoIcon*>(object) ? u'I' : u'-';
        kinds += dynamic_cast<IaoFrameView*>(object) ? u'F' : u'-';
        kinds += dynamic_cast<IaoRefresh*>(object) ? u'R' : u'-';
        kinds += dynamic_cast<IaoHelp*>(object) ? u'H' : u'-';
        offered << kinds;
    }
    EXPECT_EQ(offered, (QStringList{"GA----", "--IF--", "----RH", "------"}));
    // The grid and actions are answered by the base object.
    root->AddColumn(QStringLiteral("Název"))->ColumnValueType = vtInteger;
    // Converted to the base first, because a cast straight from TaoTestA would be settled by the
    // compiler and prove nothing about the object.
    auto* grid = dynamic_cast<IaoGridView*>(static_cast<TrpsAdminObject*>(root));
    ASSERT_EQ(grid->GetColumnsCount(), 1);
    EXPECT_EQ(grid->GetColumn(0)->ColumnCaption, QStringLiteral("Název"));
    EXPECT_TRUE(grid->GetColumn(0)->AllowSorting);
    EXPECT_EQ(grid->GetColumn(0)->HeaderVertAlignment, vaCenter);
    // An index past the last column gives null.
    EXPECT_EQ(grid->GetColumn(1), nullptr);
    EXPECT_EQ(grid->GetItemValue(0, 0), kis::Variant(1));
    EXPECT_EQ(dynamic_cast<IaoIcon*>(B())->GetImageIndex(), 104);
    // Refresh through the interface is the object's own.
    dynamic_cast<IaoRefresh*>(C())->Refresh();
    EXPECT_TRUE(C()->Refreshed());
}

TEST_F(AdminObjectTest, FlagsSpreadThroughTheTree)
{
    // Clears the path from the root to D, so that a true flag found below can only come from the
    // call on D.
    root->SetChanged(false);
    B()->SetChanged(false);
    D()->SetChanged(false);
    D()->SetChanged(true);
    EXPECT_TRUE(B()->Changed());
    EXPECT_TRUE(root->Changed());
    // Only true travels upwards; clearing B leaves the root changed.
    B()->SetChanged(false);
    EXPECT_TRUE(root->Changed());
    EXPECT_FALSE(B()->Changed());

    // Unlike Changed, this flag reaches the whole tree, even C on the other branch, and once set
    // it cannot be taken back, as the call with false shows.
    D()->SetRestartRequired(true);
    for (const TrpsAdminObject* object : {static_cast<TrpsAdminObject*>(root), B(), C(), D()})
        EXPECT_TRUE(object->RestartRequired());
    D()->SetRestartRequired(false);
    EXPECT_TRUE(D()->RestartRequired());

    TrpsClassCreator creator;
    root->SetClassCreator(&creator);
    EXPECT_EQ(D()->ClassCreator(), &creator);
}

TEST_F(AdminObjectTest, PathsAndIdentities)
{
    EXPECT_EQ(D()->GetLevelIDPath(), QStringLiteral("Server.Firmy.Uzivatele"));
    EXPECT_EQ(D()->GetCaptionPath(), QStringLiteral("Databázový server\\Firmy\\Uživatelé"));
    EXPECT_EQ(root->FindAdminObject(D()->ObjectID()), D());
    // The added letter makes the id unknown whatever the case of the rest, so the search must
    // miss.
    EXPECT_EQ(root->FindAdminObject(D()->ObjectID().toLower() + QStringLiteral("x")), nullptr);
    EXPECT_NE(root->ObjectID(), D()->ObjectID());
    EXPECT_EQ(TrpsAdminObject::FindLiveObject(C()->ObjectID()), C());

    // A frame finds its object by identity.
    kis::test::FakeCentre centre;
    TVarList internal;
    // The frame receives an id, not a pointer, and finds the live object by it.
    internal.PutValue(QLatin1String(csAdminObject), B()->ObjectID());
    auto* frame = CreateComponent<TrpsAdminFrame>(nullptr, nullptr, &internal);
    EXPECT_EQ(frame->ShownAdminObject(), B());
    frame->ChangeAdminObject(D());
    EXPECT_EQ(frame->ShownAdminObject(), D());
    delete frame;

    // Copied before the delete, since D is gone afterwards; the lookup by this id must then return
    // null.
    const QString id = D()->ObjectID();
    B()->DeleteItem(0);
    EXPECT_EQ(B()->GetItemsCount(), 0);
    EXPECT_EQ(TrpsAdminObject::FindLiveObject(id), nullptr);
}

TEST_F(AdminObjectTest, ActionsRunTheAfterExecuteChainAlsoWhenTheyFail)
{
    QStringList after;
    root->OnAfterExecuteAction = [&after](QObject* sender) {
        after << QStringLiteral("A:") + sender->objectName();
    };
    TaoAction* action = D()->AddAction(QStringLiteral("Nový uživatel"), 120,
                                       [] { throw std::runtime_error("Uživatele nelze založit"); });
    action->setObjectName(QStringLiteral("actNovy"));
    EXPECT_EQ(action->text(), QStringLiteral("Nový uživatel"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Nový uživatel"));
    EXPECT_EQ(action->ImageIndex(), 120);
    EXPECT_TRUE(action->ShowInToolbar());
    EXPECT_FALSE(action->StartsGroup());
    EXPECT_EQ(D()->GetActionsCount(), 1);
    EXPECT_EQ(D()->GetAction(0), action);
    EXPECT_EQ(D()->GetAction(1), nullptr);

    // The error reaches the caller, yet the handler on the root has run by then, as the list
    // shows.
    EXPECT_THROW(action->Execute(), std::runtime_error);
    EXPECT_EQ(after, QStringList{QStringLiteral("A:actNovy")});

    // An object with its own handler runs it, then the ones above it.
    B()->OnAfterExecuteAction = [&after](QObject*) { after << QStringLiteral("B"); };
    TaoAction* second = D()->AddAction(QStringLiteral("Obnovit"), -1, [] {});
    after.clear();
    second->trigger();
    // D has no handler of its own, so the chain goes from B up to A. The second action was given
    // no object name, which leaves just "A:".
    EXPECT_EQ(after, (QStringList{"B", "A:"}));
    EXPECT_FALSE(second->SetIconFormResources(QStringLiteral("neexistuje.bmp")));
}

// A delete refreshes the parent, which frees the object whose action runs: the rest of the chain
// still runs, from the objects that are left.
TEST_F(AdminObjectTest, AnActionThatFreesItsObjectStillRunsTheChainAbove)
{
    QStringList after;
    root->OnAfterExecuteAction = [&after](QObject* sender) {
        after << (sender ? QStringLiteral("A:") + sender->objectName() : QStringLiteral("A:gone"));
    };
    // A QPointer turns null by itself when the object is destroyed during trigger().
    const QPointer<TrpsAdminObject> d = D();
    // The callback frees D and with it this action, so the handler above gets a null sender. Don't
    // touch the action after trigger().
    TaoAction* remove =
        d->AddAction(QStringLiteral("Smazat"), 109, [this] { B()->FreeChildrenAdminObjects(); });
    remove->trigger();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(after, QStringList{QStringLiteral("A:gone")});
}

// A child that cannot be made takes its half-made root with it; the error passes on.
TEST(AdminObjectCreate, AFailingChildLeavesNoHalfMadeRoot)
{
    // Registered inside the test and under a root class of its own, so the trees of the other
    // tests never try to build the failing child.
    const TrpsAdminObjectRegistrar failing(TaoTestFailing::staticMetaObject,
                                           &TaoTestRootOfFailing::staticMetaObject);
    const int before = TaoTestRootOfFailing::alive;
    EXPECT_THROW(TrpsAdminObject::Create<TaoTestRootOfFailing>(nullptr, true), std::runtime_error);
    EXPECT_EQ(TaoTestRootOfFailing::alive, before);
}

} // namespace

#include "AdminObjectTest.moc"
