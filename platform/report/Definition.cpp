/*
 * Turns a JSON report definition into a Definition and checks it for mistakes of layout and
 * formula. loadDefinition reads a file and hands its bytes to parseDefinition, which throws
 * DefinitionError at the first unknown word or wrongly typed number. lint works on the parsed
 * result and collects its findings as texts instead of throwing. Pictures take both steps: parsing
 * tries to load them, and lint reports those that stayed null.
 */
#include "platform/report/Definition.h"

#include "platform/report/Formula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// A twip is 1/1440 inch, so 210 / 25.4 * 1440 = 11905.5, rounded up to 11906; the long side comes
// to 16838 the same way.
constexpr int kA4ShortTwips = 11906;  // 210 mm
constexpr int kA4LongTwips = 16838;   // 297 mm

// A word of the JSON and the enum value it stands for, held as int so that one pick serves the
// tables of different enums; the callers cast the result back.
struct Named {
    const char* name;
    int value;
};

// The comparison is case-sensitive. A missing key arrives here as empty text, matches no entry and
// throws like any unknown word, which makes "kind" compulsory for sections and objects.
template <size_t N>
int pick(const Named (&table)[N], const QString& word, const char* what) {
    for (const Named& e : table)
        if (word == QLatin1String(e.name))
            return e.value;
    throw DefinitionError(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), word).toStdString());
}

const Named kSectionNames[] = {
    {"reportHeader", int(SectionKind::ReportHeader)}, {"pageHeader", int(SectionKind::PageHeader)},
    {"groupHeader", int(SectionKind::GroupHeader)},   {"details", int(SectionKind::Details)},
    {"groupFooter", int(SectionKind::GroupFooter)},   {"reportFooter", int(SectionKind::ReportFooter)},
    {"pageFooter", int(SectionKind::PageFooter)}};
const Named kObjectKinds[] = {{"text", int(ObjectKind::Text)},       {"field", int(ObjectKind::Field)},
                              {"formula", int(ObjectKind::Formula)}, {"special", int(ObjectKind::Special)},
                              {"line", int(ObjectKind::Line)},       {"picture", int(ObjectKind::Picture)}};
const Named kAligns[] = {{"left", int(Align::Left)}, {"center", int(Align::Center)}, {"right", int(Align::Right)}};

// Only an absent key gives the fallback; a value of another type, null included, throws. toInt
// gives 0 for a number that is not whole, such as 10.5.
int integer(const QJsonObject& o, const char* key, int fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        throw DefinitionError(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)).toStdString());
    return v.toInt();
}

// An absent key and a value that is not a string both give empty text, without an error.
QString string(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

ReportObject readObject(const QJsonObject& o, const QString& baseDir) {
    ReportObject r;
    r.kind = ObjectKind(pick(kObjectKinds, string(o, "kind"), "object kind"));
    r.name = string(o, "name");
    r.left = integer(o, "left", 0);
    r.top = integer(o, "top", 0);
    r.width = integer(o, "width", 0);
    r.height = integer(o, "height", 0);
    // The family set by default stays when the key is absent; "align" below is handled the same
    // way.
    if (o.contains(QLatin1String("font")))
        r.font.family = string(o, "font");
    r.font.size = integer(o, "size", 10);
    r.font.bold = o.value(QLatin1String("bold")).toBool(false);
    r.shrinkToFit = o.value(QLatin1String("shrink")).toBool(false);
    if (o.contains(QLatin1String("align")))
        r.align = Align(pick(kAligns, string(o, "align"), "alignment"));
    // An absent key gives -1, which keeps it apart from an explicit 0.
    r.decimals = integer(o, "decimals", -1);
    r.text = string(o, "text");
    r.value = string(o, "value");
    r.heading = string(o, "heading");
    r.thickness = integer(o, "thickness", 15);
    r.file = string(o, "file");
    // A relative file name is taken from baseDir; an absolute one is used as it is.
    if (r.kind == ObjectKind::Picture && !r.file.isEmpty())
        r.picture.load(QDir(baseDir).filePath(r.file));  // a picture that does not load is for lint to tell
    return r;
}

}  // namespace

// The first match wins, without regard to case. The pointer leads into fields and is good only
// while that list is left unchanged.
const DataField* DataDefinition::field(const QString& name) const {
    for (const DataField& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

int PageSetup::pageWidth() const { return orientation == Orientation::Portrait ? kA4ShortTwips : kA4LongTwips; }
int PageSetup::pageHeight() const { return orientation == Orientation::Portrait ? kA4LongTwips : kA4ShortTwips; }

// Each section gets its kind from its index, so one that the JSON never mentions still has the
// right kind when lint goes through them all.
Definition::Definition() {
    for (int i = 0; i < kSectionKinds; ++i)
        sections[i].kind = SectionKind(i);
}

// Hidden sections are searched too. The pointer leads into this definition and must not outlive
// it.
const ReportObject* Definition::textObject(const QString& objectName) const {
    for (const Section& s : sections)
        for (const ReportObject& o : s.objects)
            if (o.kind == ObjectKind::Text && o.name.compare(objectName, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

Definition parseDefinition(const QByteArray& json, const QString& baseDir) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw DefinitionError(QStringLiteral("JSON error at %1: %2").arg(err.offset).arg(err.errorString()).toStdString());
    if (!doc.isObject())
        throw DefinitionError("a definition is a JSON object");
    const QJsonObject root = doc.object();
    Definition d;
    d.name = string(root, "name");
    // A missing "data", or one that is no array, reads as an empty array and raises no error here;
    // lint reports a definition without data.
    for (const QJsonValue& dv : root.value(QLatin1String("data")).toArray()) {
        const QJsonObject o = dv.toObject();
        DataDefinition dd;
        dd.table = string(o, "table");
        dd.file = string(o, "file");
        for (const QJsonValue& fv : o.value(QLatin1String("fields")).toArray()) {
            const QJsonObject f = fv.toObject();
            DataField df;
            df.name = string(f, "name");
            const QString type = string(f, "type");
            if (type == QLatin1String("number"))
                df.kind = FieldKind::Number;
            else if (type == QLatin1String("text"))
                df.kind = FieldKind::Text;
            else
                throw DefinitionError(QStringLiteral("field %1: type must be text or number").arg(df.name).toStdString());
            df.size = integer(f, "size", 0);
            dd.fields.push_back(df);
        }
        d.data.push_back(std::move(dd));
    }
    // A missing page object reads as an empty one, so the defaults below apply: A4, portrait and
    // margins of 567.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QString paper = page.value(QLatin1String("paper")).toString(QStringLiteral("A4"));
    if (paper != QLatin1String("A4"))
        throw DefinitionError(QStringLiteral("paper %1: only A4 is printed").arg(paper).toStdString());
    const QString orientation = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        d.page.orientation = Orientation::Landscape;
    else if (orientation != QLatin1String("portrait"))
        throw DefinitionError(QStringLiteral("unknown orientation \"%1\"").arg(orientation).toStdString());
    const QJsonObject margins = page.value(QLatin1String("margins")).toObject();
    d.page.marginLeft = integer(margins, "left", 567);
    d.page.marginTop = integer(margins, "top", 567);
    d.page.marginRight = integer(margins, "right", 567);
    d.page.marginBottom = integer(margins, "bottom", 567);
    d.page.printer = string(page, "printer");
    d.group = string(root, "group");
    for (const QJsonValue& sv : root.value(QLatin1String("sections")).toArray()) {
        const QJsonObject o = sv.toObject();
        const auto kind = SectionKind(pick(kSectionNames, string(o, "kind"), "section kind"));
        // A kind listed twice fills the same section: the later name, height and visibility
        // replace the earlier ones, while the objects add up.
        Section& s = d.section(kind);
        s.name = string(o, "name");
        s.height = integer(o, "height", 0);
        s.visible = o.value(QLatin1String("visible")).toBool(true);
        for (const QJsonValue& ov : o.value(QLatin1String("objects")).toArray())
            s.objects.push_back(readObject(ov.toObject(), baseDir));
    }
    return d;
}

Definition loadDefinition(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DefinitionError(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    // The error is thrown again with the path in front, as in "a.json: paper A3: only A4 is
    // printed". Pictures are looked up from the file's own folder.
    try {
        return parseDefinition(f.readAll(), QFileInfo(path).absolutePath());
    } catch (const DefinitionError& e) {
        throw DefinitionError(QStringLiteral("%1: %2").arg(path, QString::fromStdString(e.what())).toStdString());
    }
}

// QFile opens ":/" paths from the resources built into the program, so loadDefinition takes this
// path like that of a file on disk.
QString definitionResourcePath(const QString& name) { return QStringLiteral(":/reports/%1.json").arg(name); }

// Checks go on after a finding, so one run can report several problems; an empty list means that
// none was found.
QStringList lint(const Definition& def, const QStringList& namedTexts) {
    QStringList problems;
    // Names an object for a message by its name, else its value, else its text: a nameless object
    // with the value {A.B} in the section "body" becomes "body/{A.B}".
    auto where = [](const Section& s, const ReportObject& o) {
        return QStringLiteral("%1/%2").arg(s.name.isEmpty() ? QStringLiteral("section") : s.name,
                                           o.name.isEmpty() ? o.value.isEmpty() ? o.text : o.value : o.name);
    };
    if (def.name.isEmpty())
        problems << QStringLiteral("the definition has no name");
    if (def.data.empty() || def.data.size() > 2)
        problems << QStringLiteral("a definition has one or two data definitions");
    if (!def.group.isEmpty()) {
        try {
            // The group expression is itself checked with an empty group; the formulas of the
            // objects below are checked with def.group.
            const QStringList p = Formula::parse(def.group).typeCheck(def.data, {});
            for (const QString& s : p)
                problems << QStringLiteral("group: %1").arg(s);
        } catch (const FormulaError& e) {
            problems << QStringLiteral("group: %1").arg(QString::fromStdString(e.what()));
        }
    } else if (def.shown(SectionKind::GroupHeader) || def.shown(SectionKind::GroupFooter)) {
        problems << QStringLiteral("group sections are shown but the report has no group");
    }
    const PageSetup& pg = def.page;
    // The height that the page header and footer take from a page together; a hidden one counts as
    // 0.
    const int frame = (def.shown(SectionKind::PageHeader) ? def.section(SectionKind::PageHeader).height : 0) +
                      (def.shown(SectionKind::PageFooter) ? def.section(SectionKind::PageFooter).height : 0);
    if (frame > pg.printableHeight())
        problems << QStringLiteral("the page header and footer do not fit a page");
    for (const Section& s : def.sections) {
        if (!s.visible)
            continue;
        // With a printable height of 15000 and a frame of 1000, any other section may be 14000
        // high at most. When the frame alone is already too high, that was reported above and is
        // not repeated for each section.
        if (s.kind != SectionKind::PageHeader && s.kind != SectionKind::PageFooter && frame <= pg.printableHeight() &&
            s.height + frame > pg.printableHeight())
            problems << QStringLiteral("%1 does not fit a page").arg(s.name);
        for (const ReportObject& o : s.objects) {
            if (o.left < 0 || o.top < 0 || o.width < 0 || o.height < 0)
                problems << QStringLiteral("%1: negative place or size").arg(where(s, o));
            if (o.left + o.width > pg.printableWidth())
                problems << QStringLiteral("%1: ends at %2, past the page width %3")
                                .arg(where(s, o)).arg(o.left + o.width).arg(pg.printableWidth());
            if (o.top + o.height > s.height)
                problems << QStringLiteral("%1: ends at %2, past the section height %3")
                                .arg(where(s, o)).arg(o.top + o.height).arg(s.height);
            if (o.kind == ObjectKind::Picture && !o.file.isEmpty() && o.picture.isNull())
                problems << QStringLiteral("%1: picture %2 does not load").arg(where(s, o), o.file);
            if (!o.printsValue())
                continue;
            // A blank value is reported once here and not parsed, so it does not bring a formula
            // error as well.
            if (o.value.trimmed().isEmpty()) {
                problems << QStringLiteral("%1: no value").arg(where(s, o));
                continue;
            }
            // The catch is inside the loop, so a formula that does not parse costs only its own
            // object the remaining checks.
            try {
                const Formula f = Formula::parse(o.value);
                for (const QString& p : f.typeCheck(def.data, def.group))
                    problems << QStringLiteral("%1: %2").arg(where(s, o), p);
                // The root of the parsed tree must be the field itself: {A.B} passes, while a
                // larger expression that contains it is reported.
                if (o.kind == ObjectKind::Field && f.root()->op != FormulaNode::Op::Field)
                    problems << QStringLiteral("%1: a field object holds one {Table.Field}").arg(where(s, o));
                if (f.root()->op == FormulaNode::Op::GroupValue && def.group.isEmpty())
                    problems << QStringLiteral("%1: group value in a report without groups").arg(where(s, o));
            } catch (const FormulaError& e) {
                problems << QStringLiteral("%1: %2").arg(where(s, o), QString::fromStdString(e.what()));
            }
        }
    }
    // These are the text objects the caller expects to find by name; textObject ignores case, and
    // one in a hidden section counts as present.
    for (const QString& t : namedTexts)
        if (!def.textObject(t))
            problems << QStringLiteral("no text object named %1").arg(t);
    return problems;
}

}  // namespace report
