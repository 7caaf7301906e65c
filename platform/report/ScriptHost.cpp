/*
 * Runs a report's scripts in a JavaScript engine and carries values between them and the running
 * report. Preparation creates the engine, binds elements, pipelines and functions as global names,
 * evaluates the declarations and compiles each event once; it must come before the events, which
 * do nothing without an engine. Script objects hold only integer ids, and each property access
 * goes through the bridge, which resolves the id and converts the value. Errors raised in the
 * bridge become JavaScript errors; what a script leaves uncaught, like an exceeded limit, ends as
 * a ReportError naming the script.
 */
#include "ScriptHost.h"

#include "Layout.h"
#include "Pipeline.h"
#include "ReportError.h"
#include "RunState.h"
#include "ScriptBridge.h"
#include "ScriptFunctions.h"
#include "ScriptWatchdog.h"

#include <QEvent>
#include <QJSEngine>

namespace kis::report {

namespace {

// Makes the script objects of elements, pipelines, parameters and functions around the bridge,
// which stays inside these closures.
const char* const Bootstrap = R"JS((function (bridge) {
    function element(id, kind, name, names) {
        var o = { __kind: 'element', __id: id, __type: kind };
        var picture = kind === 'Image' || kind === 'DataImage';
        names.forEach(function (p) {
            // A picture component's Picture is the picture object below, not its bytes.
            if (picture && p === 'Picture')
                return;
            Object.defineProperty(o, p, {
                get: function () { return bridge.get(id, p); },
                set: function (v) { bridge.set(id, p, v); },
                enumerable: true
            });
        });
        if (picture)
            o.Picture = { __kind: 'picture', __id: id, Clear: function () { bridge.clearPicture(id); } };
        if (kind === 'Chart')
            o.Chart = { __kind: 'chart', __id: id };
        Object.seal(o);
        return new Proxy(o, {
            set: function (t, k, v) {
                if (!(k in t))
                    throw new TypeError('Prvek ' + name + ' nemá vlastnost ' + String(k) + '.');
                t[k] = v;
                return true;
            }
        });
    }
    function fields(id, target) {
        return new Proxy(target, {
            get: function (o, k) { return (k in o) ? o[k] : (typeof k === 'string' ? bridge.fieldValue(id, k) : undefined); }
        });
    }
    function pipeline(id, name) {
        return fields(id, { __kind: 'pipeline', __id: id, Name: name,
                            FieldValue: function (f) { return bridge.fieldValue(id, f); } });
    }
    var parameters = new Proxy({ __kind: 'parameters' }, {
        get: function (o, k) { return (k in o) ? o[k] : (typeof k === 'string' ? bridge.parameter(k) : undefined); },
        set: function (o, k, v) { bridge.setParameter(String(k), v); return true; }
    });
    var report = { __kind: 'report', Parameters: parameters };
    Object.defineProperty(report, 'PageNo', { get: function () { return bridge.pageNo(); } });
    Object.defineProperty(report, 'UserName', { get: function () { return bridge.userName(); } });
    function fn(name) {
        return function () { return bridge.call(name, Array.prototype.slice.call(arguments)); };
    }
    return { element: element, pipeline: pipeline, report: Object.freeze(report), fn: fn };
}))JS";

// Decides whether an engine is needed at all. It must look at the same element types as EventCode:
// an event known only there would never be compiled in a layout with no other code.
bool HasCode(const Layout& layout)
{
    bool code = !layout.Script.trimmed().isEmpty() || !layout.BeforeOpenDataPipelines.trimmed().isEmpty();
    layout.ForEachElement([&code](const Element& e) {
        // The walk goes on after a hit, so without this return a later element with an empty event
        // would set the flag back to false.
        if (code)
            return;
        if (e.Type() == ElementType::Band)
            code = !static_cast<const Band&>(e).BeforePrint.trimmed().isEmpty();
        else if (e.Type() != ElementType::Report && e.Type() != ElementType::Group)
            code = !static_cast<const Component&>(e).BeforePrint.trimmed().isEmpty();
    });
    return code;
}

// Reports and groups have no event of this kind and must be ruled out before the last cast, which
// takes every remaining type for a Component.
QString EventCode(const Element& element)
{
    if (element.Type() == ElementType::Band)
        return static_cast<const Band&>(element).BeforePrint;
    if (element.Type() == ElementType::Report || element.Type() == ElementType::Group)
        return {};
    return static_cast<const Component&>(element).BeforePrint;
}

// The line of the error in the code of `where`: the innermost frame of that code on the stack
// (an error raised by a script function stands in the bootstrap's frame first).
int ErrorLine(const QJSValue& error, const QString& where)
{
    const QString file = QStringLiteral("file:") + where;
    const QString marker = QLatin1Char('@') + file + QLatin1Char(':');
    for (const QString& frame : error.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'))) {
        const qsizetype at = frame.indexOf(marker);
        if (at >= 0)
            return frame.mid(at + marker.size()).toInt();
    }
    // With no matching frame, the error's own position counts if it lies in this code, as with a
    // syntax error, where nothing has run yet. Otherwise 0 stands for an unknown line, and Check
    // leaves the line out of its message.
    if (error.property(QStringLiteral("fileName")).toString() == file)
        return error.property(QStringLiteral("lineNumber")).toInt();
    return 0;
}

QJSValue ToArray(QJSEngine& engine, const QStringList& texts)
{
    QJSValue array = engine.newArray(static_cast<uint>(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        array.setProperty(static_cast<quint32>(i), texts[i]);
    return array;
}

} // namespace

// --- ScriptHost ---

ScriptHost::ScriptHost(RunState& state, std::chrono::milliseconds limit, std::int64_t memoryLimitBytes)
    : m_state(state), m_limit(limit), m_memoryLimit(memoryLimitBytes)
{}

// The order matters. The watchdog's thread may touch the engine, so it is joined first; the
// compiled functions are values of the engine and are let go before it. The bridge is a member
// destroyed after this body, when no script can reach it any more.
ScriptHost::~ScriptHost()
{
    m_watchdog.reset();
    m_events.clear();
    m_beforeOpen = QJSValue();
    m_engine.reset();
}

void ScriptHost::Prepare()
{
    Layout& layout = m_state.RunLayout();
    // Without code no engine or watchdog thread is started, and the event methods return at once.
    if (!HasCode(layout))
        return;
    m_engine = std::make_unique<QJSEngine>();
    m_bridge = std::make_unique<ScriptBridge>(*this);
    // An object without a parent that is handed to the engine would otherwise belong to its
    // garbage collector, and the unique_ptr would then delete it a second time.
    QJSEngine::setObjectOwnership(m_bridge.get(), QJSEngine::CppOwnership);
    // The watchdog takes its memory baseline when constructed, so the limit applies to growth of
    // the whole process from this point, not to the engine's own start.
    m_watchdog = std::make_unique<ScriptWatchdog>(*m_engine, m_limit, m_memoryLimit);
    // Comes before any report code is evaluated, because the declarations may already use the
    // bound names, and it fills m_elements, which the loop below walks.
    Bind();

    const QString declarations = QStringLiteral("Report.Script");
    if (!layout.Script.trimmed().isEmpty()) {
        // Evaluating the declarations runs their top-level statements, so the limits apply here as
        // they do to an event.
        ArmedCall armed(*m_watchdog);
        Check(m_engine->evaluate(layout.Script, declarations), declarations);
    }
    if (!layout.BeforeOpenDataPipelines.trimmed().isEmpty())
        m_beforeOpen =
            Compile(layout.BeforeOpenDataPipelines, QStringLiteral("Report.BeforeOpenDataPipelines"));
    for (Element* element : m_elements) {
        const QString code = EventCode(*element);
        // The element's address is the key, so elements with the same name or none keep separate
        // events.
        if (!code.trimmed().isEmpty())
            m_events.insert(element, Compile(code, element->Name + QStringLiteral(".BeforePrint")));
    }
}

// Publishes the report to scripts as global names. The order settles clashes: Report comes first,
// then elements, then pipelines, and these two give way to a name already present.
void ScriptHost::Bind()
{
    QJSValue helpers = m_engine->evaluate(QString::fromUtf8(Bootstrap), QStringLiteral("bootstrap"))
                           .call({m_engine->newQObject(m_bridge.get())});
    Check(helpers, QStringLiteral("bootstrap"));
    QJSValue global = m_engine->globalObject();
    global.setProperty(QStringLiteral("Report"), helpers.property(QStringLiteral("report")));

    QJSValue makeElement = helpers.property(QStringLiteral("element"));
    m_state.RunLayout().ForEachElement([&](Element& element) {
        // Every element is recorded, even one that gets no global name, because its event must
        // still be compiled. The position is its id: the third element visited has id 2, and
        // ElementById(2) returns it.
        m_elements.push_back(&element);
        // The own-property test keeps built-ins such as Math and Date, and lets the first of
        // several elements with one name win. The report element is reached through the Report
        // object instead.
        if (element.Type() == ElementType::Report || !IsValidElementName(element.Name) ||
            global.hasOwnProperty(element.Name))
            return;
        QStringList names;
        for (const PropertyEntry& entry : element.Properties())
            names << entry.Info.Name;
        // Value is added by hand because it is the running result of the calculation; get and set
        // of the bridge handle it before they look for a property.
        if (element.Type() == ElementType::Variable)
            names << QStringLiteral("Value");
        global.setProperty(
            element.Name, makeElement.call({static_cast<int>(m_elements.size() - 1), TypeName(element.Type()),
                                            element.Name, ToArray(*m_engine, names)}));
    });

    // Pipeline ids are positions in the list of RunState, a numbering separate from that of
    // elements, so the two kinds of id must not be mixed.
    QJSValue makePipeline = helpers.property(QStringLiteral("pipeline"));
    const auto& pipelines = m_state.Pipelines();
    for (std::size_t i = 0; i < pipelines.size(); ++i)
        if (IsValidElementName(pipelines[i]->Name()) && !global.hasOwnProperty(pipelines[i]->Name()))
            global.setProperty(pipelines[i]->Name(),
                               makePipeline.call({static_cast<int>(i), pipelines[i]->Name()}));

    // There is no test for a taken name here: a function replaces an element or pipeline of the
    // same name. JavaScript names are case-sensitive, so scripts must use the registered spelling,
    // although the registry itself ignores case.
    QJSValue makeFunction = helpers.property(QStringLiteral("fn"));
    for (const ScriptFunction& function : ScriptFunctions::All())
        if (IsValidElementName(function.Name))
            global.setProperty(function.Name, makeFunction.call({function.Name}));
}

// Wraps the code in a function that can be called for each print without parsing it again.
// Numbering starts at 0, so the wrapper's opening line is 0 and the author's first line is
// reported as 1. The line break before the closing brace keeps a trailing // comment in the code
// from swallowing it.
QJSValue ScriptHost::Compile(const QString& code, const QString& where)
{
    // The code's first line is the wrapper's second.
    QJSValue function =
        m_engine->evaluate(QStringLiteral("(function () {\n") + code + QStringLiteral("\n})"), where, 0);
    // A syntax error thus stops the run during preparation, not when the element is first printed.
    Check(function, where);
    return function;
}

void ScriptHost::Call(QJSValue& function, const QString& where)
{
    QJSValue result;
    {
        // The guard's scope ends before Check, so the time spent on checking and building the
        // message does not count towards the limit.
        ArmedCall armed(*m_watchdog);
        result = function.call();
    }
    Check(result, where);
}

// Must follow each evaluation or call. Asking the watchdog also clears the engine's interrupted
// state, without which the next script could not run, and it comes first so that an exceeded limit
// is reported as such and not as a general script error.
void ScriptHost::Check(const QJSValue& result, const QString& where)
{
    switch (m_watchdog ? m_watchdog->TakeInterrupted() : ScriptLimit::None) {
    case ScriptLimit::Time:
        // Milliseconds are shown as seconds with a fraction: 2500 gives 2.5.
        throw ReportError(QStringLiteral("Skript sestavy (%1) běžel déle než %2 s a byl přerušen.")
                              .arg(where)
                              .arg(static_cast<double>(m_limit.count()) / 1000.0));
    // The shift turns bytes into whole megabytes: 268435456 gives 256.
    case ScriptLimit::Memory:
        // What the script holds goes with the engine when the run ends.
        throw ReportError(
            QStringLiteral("Skript sestavy (%1) použil příliš mnoho paměti (více než %2 MB) a byl "
                           "přerušen.")
                .arg(where)
                .arg(m_memoryLimit >> 20));
    case ScriptLimit::None:
        break;
    }
    if (!result.isError())
        return;
    const int line = ErrorLine(result, where);
    QString text = QStringLiteral("Chyba ve skriptu sestavy (%1): %2").arg(where, result.toString());
    if (line > 0)
        text += QStringLiteral(" (řádek %1)").arg(line);
    throw ReportError(text);
}

void ScriptHost::BeforeOpenDataPipelines()
{
    // The function stays undefined when the layout has no such code.
    if (m_engine && !m_beforeOpen.isUndefined())
        Call(m_beforeOpen, QStringLiteral("Report.BeforeOpenDataPipelines"));
}

void ScriptHost::BeforePrint(const Element& element)
{
    if (!m_engine)
        return;
    auto it = m_events.find(&element);
    // The text must equal the one given to Compile, or ErrorLine would not find the script's
    // frames. It does, as far as scripts go, because the bridge refuses to change Name.
    if (it != m_events.end())
        Call(*it, element.Name + QStringLiteral(".BeforePrint"));
}

// An id outside the list gives null, so callers must test the result before using it.
Element* ScriptHost::ElementById(int id) const
{
    return id >= 0 && id < static_cast<int>(m_elements.size()) ? m_elements[id] : nullptr;
}

DataPipeline* ScriptHost::PipelineById(int id) const
{
    const auto& pipelines = m_state.Pipelines();
    return id >= 0 && id < static_cast<int>(pipelines.size()) ? pipelines[id] : nullptr;
}

int ScriptHost::IdOfElement(const Element& element) const
{
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] == &element)
            return static_cast<int>(i);
    return -1;
}

// Only marks the error as pending in the engine; the C++ code goes on. A bridge method must
// therefore return right after it, and the value it returns does not reach the script.
void ScriptHost::ThrowError(const QString& text) const
{
    if (m_engine)
        m_engine->throwError(text);
}

// --- ScriptBridge ---

QJSValue ScriptBridge::ToScript(QJSEngine& engine, const Variant& value)
{
    // Empty and null stay apart as undefined and null, and FromScript turns them back the same
    // way. Bytes and arrays show as null.
    switch (value.Type()) {
    case VariantType::Empty:
        return QJSValue(QJSValue::UndefinedValue);
    case VariantType::Null:
    case VariantType::Bytes:
    case VariantType::Array:
        return QJSValue(QJSValue::NullValue);
    case VariantType::Int:
    case VariantType::Double:
    case VariantType::Currency:
        return QJSValue(value.AsDouble());
    case VariantType::Bool:
        return QJSValue(value.AsBool());
    case VariantType::Date:
    case VariantType::DateTime:
        return engine.toScriptValue(value.AsDateTime());
    // A time goes out as text, so a script that stores it back stores a text, not a time.
    case VariantType::Time:
    case VariantType::Text:
        break;
    }
    return QJSValue(value.AsString());
}

Variant ScriptBridge::FromScript(const QJSValue& value)
{
    if (value.isUndefined())
        return {};
    if (value.isNull())
        return Variant::Null();
    if (value.isBool())
        return Variant(value.toBool());
    // JavaScript has a single number type, so whole values are turned back into integers: 5.0
    // becomes the integer 5, while 5.5 stays a double.
    if (value.isNumber()) {
        const double number = value.toNumber();
        if (number == static_cast<double>(static_cast<long long>(number)) && std::abs(number) < 9.0e15)
            return Variant(static_cast<long long>(number));
        return Variant(number);
    }
    if (value.isDate())
        return Variant(value.toDateTime());
    // Whatever is left, including arrays and other objects, is kept as its JavaScript text.
    return Variant(value.toString());
}

QJSValue ScriptBridge::get(int id, const QString& property)
{
    QJSEngine& engine = *m_host.Engine();
    Element* element = m_host.ElementById(id);
    if (!element)
        return {};
    // Must come before the property lookup, since this value lives in RunState and not in the
    // element.
    if (element->Type() == ElementType::Variable && property == QLatin1String("Value"))
        return ToScript(engine, m_host.State().VariableValue(static_cast<CalcVariable&>(*element)));
    const PropertyEntry* entry = element->FindProperty(property);
    if (!entry) {
        m_host.ThrowError(QStringLiteral("Prvek %1 nemá vlastnost %2.").arg(element->Name, property));
        return {};
    }
    const QVariant value = entry->Get(*element);
    switch (entry->Info.Kind) {
    // A colour reads as text, for example "#ff0000" for pure red, and an invalid one as an empty
    // text.
    case PropertyKind::Color: {
        const auto color = value.value<QColor>();
        return color.isValid() ? QJSValue(color.name()) : QJSValue(QString());
    }
    // Scripts learn only whether there is a picture, not its bytes.
    case PropertyKind::Picture:
        return QJSValue(!value.toByteArray().isEmpty());
    default:
        return engine.toScriptValue(value);
    }
}

void ScriptBridge::set(int id, const QString& property, const QJSValue& value)
{
    Element* element = m_host.ElementById(id);
    if (!element)
        return;
    // Assigning Value changes the running calculation itself, which then continues from the
    // assigned value.
    if (element->Type() == ElementType::Variable && property == QLatin1String("Value")) {
        m_host.State().VariableOf(static_cast<CalcVariable&>(*element)).Set(FromScript(value));
        return;
    }
    const PropertyEntry* entry = element->FindProperty(property);
    // Name stays fixed because the global names were bound with it and error positions are found
    // by it. Script properties are closed because events were compiled beforehand and a new text
    // would have no effect.
    if (!entry || entry->Info.Name == QLatin1String("Name") || entry->Info.Kind == PropertyKind::Picture ||
        entry->Info.Kind == PropertyKind::Script) {
        m_host.ThrowError(
            QStringLiteral("Vlastnost %2 prvku %1 nelze ve skriptu měnit.").arg(element->Name, property));
        return;
    }
    // Changes the element in the layout of the run, so the value remains for later prints until
    // something sets it again.
    entry->Set(*element, value.toVariant());
}

QJSValue ScriptBridge::fieldValue(int pipeline, const QString& field)
{
    // Reading through RunState lets a script in a group's footer see the finished group's last
    // record instead of the record the main pipeline has moved on to.
    return ToScript(*m_host.Engine(), m_host.State().FieldValue(m_host.PipelineById(pipeline), field));
}

// An unknown name reads as undefined, so a script can test for a parameter; writing to an unknown
// one is an error.
QJSValue ScriptBridge::parameter(const QString& name)
{
    const ReportParameter* p = m_host.State().RunLayout().FindParameter(name);
    return p ? ToScript(*m_host.Engine(), p->Value) : QJSValue();
}

void ScriptBridge::setParameter(const QString& name, const QJSValue& value)
{
    if (ReportParameter* p = m_host.State().RunLayout().FindParameter(name))
        p->Value = FromScript(value);
    else
        m_host.ThrowError(QStringLiteral("Sestava nemá parametr %1.").arg(name));
}

int ScriptBridge::pageNo() const
{
    return m_host.State().PageNo;
}

QString ScriptBridge::userName() const
{
    return m_host.State().UserName;
}

void ScriptBridge::clearPicture(int id)
{
    if (Element* element = m_host.ElementById(id); element && element->Type() == ElementType::Image)
        static_cast<Image&>(*element).Picture.clear();
}

// Looks the function up anew at each call, so one unregistered after binding gives a script error,
// as does an entry with no code to execute.
QJSValue ScriptBridge::call(const QString& name, const QJSValue& args)
{
    ScriptFunction function;
    if (!ScriptFunctions::Find(name, function) || !function.Execute) {
        m_host.ThrowError(QStringLiteral("Funkce %1 není k dispozici.").arg(name));
        return {};
    }
    QJSValueList list;
    const int count = args.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        list << args.property(static_cast<quint32>(i));
    // C++ exceptions must not pass through the engine's own frames. As JavaScript errors they can
    // be caught by the script, and uncaught ones reach Check, which adds the line of the calling
    // script.
    try {
        ScriptCall call(m_host, list);
        // The result is a text even when it looks like a number: if a function returns "5", adding
        // 1 in the script gives "51".
        return QJSValue(function.Execute(call));
    } catch (const ReportError& error) {
        m_host.ThrowError(error.Message());
    } catch (const std::exception& error) {
        m_host.ThrowError(QString::fromUtf8(error.what()));
    }
    return {};
}

// Swallowing the deferred delete leaves the bridge to its unique_ptr in ScriptHost; deleting it
// here would leave that pointer dangling.
bool ScriptBridge::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}

// --- ScriptCall ---

namespace {

// Reads the mark that the bootstrap puts on its objects. A plain value such as a number or text
// has none and matches no kind.
QString KindOf(const QJSValue& value)
{
    return value.isObject() ? value.property(QStringLiteral("__kind")).toString() : QString();
}

// Call only after KindOf has matched: a missing id converts to 0, which is a valid id.
int IdOf(const QJSValue& value)
{
    return value.property(QStringLiteral("__id")).toInt();
}

} // namespace

QString ScriptCall::Text(int i) const
{
    const QJSValue v = Arg(i);
    // Without this test a missing argument would arrive as the word "undefined".
    return v.isUndefined() || v.isNull() ? QString() : v.toString();
}

int ScriptCall::Integer(int i) const
{
    // Follows JavaScript conversion: 3.9 gives 3, and a missing argument or a text that is no
    // number gives 0.
    return Arg(i).toInt();
}

bool ScriptCall::Boolean(int i) const
{
    const QJSValue v = Arg(i);
    // In JavaScript every non-empty text is true, even "false". Texts are therefore compared:
    // "TRUE" and "1" are true, "false", "0" and "yes" are not.
    if (v.isString())
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               v.toString() == QLatin1String("1");
    return v.toBool();
}

QDateTime ScriptCall::DateTime(int i) const
{
    const QJSValue v = Arg(i);
    if (v.isDate())
        return v.toDateTime();
    const QString text = v.toString().trimmed();
    // A format must match the whole text: "5.3.2024" fails the first two and matches the third,
    // giving midnight of 5 March.
    for (const char* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy"}) {
        const QDateTime moment = QDateTime::fromString(text, QString::fromLatin1(format));
        if (moment.isValid())
            return moment;
    }
    // A text that fits no format, or a missing argument, gives an invalid QDateTime, which the
    // caller has to test for.
    return QDateTime::fromString(text, Qt::ISODate);
}

DataPipeline* ScriptCall::Pipeline(int i) const
{
    const QJSValue v = Arg(i);
    return KindOf(v) == QLatin1String("pipeline") ? m_host.PipelineById(IdOf(v)) : nullptr;
}

Image* ScriptCall::Picture(int i) const
{
    const QJSValue v = Arg(i);
    const QString kind = KindOf(v);
    // A script may pass the component or its Picture object; both carry the element's id. The type
    // is still checked below, as an element can be of any type.
    if (kind != QLatin1String("picture") && kind != QLatin1String("element"))
        return nullptr;
    Element* element = m_host.ElementById(IdOf(v));
    return element && element->Type() == ElementType::Image ? static_cast<Image*>(element) : nullptr;
}

Chart* ScriptCall::ChartOf(int i) const
{
    const QJSValue v = Arg(i);
    const QString kind = KindOf(v);
    // Accepts the component or its Chart object in the same way.
    if (kind != QLatin1String("chart") && kind != QLatin1String("element"))
        return nullptr;
    Element* element = m_host.ElementById(IdOf(v));
    return element && element->Type() == ElementType::Chart ? static_cast<Chart*>(element) : nullptr;
}

bool ScriptCall::IsParameterList(int i) const
{
    return KindOf(Arg(i)) == QLatin1String("parameters");
}

bool ScriptCall::IsReport(int i) const
{
    return KindOf(Arg(i)) == QLatin1String("report");
}

RunState& ScriptCall::State() const
{
    return m_host.State();
}

} // namespace kis::report
