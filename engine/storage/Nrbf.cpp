/*
 * Turns a binary record stream into a Document of objects keyed by id, and writes such streams
 * record by record. Read gives the bytes to a Reader, whose Run loops over the top-level records;
 * Record reads one object and comes back to itself through ClassValues, ArrayValues and
 * RecordValue for nested ones. Objects do not contain each other: a slot holds a Reference with an
 * id, which Document's lookups resolve. The writer shares the record numbers and type layout with
 * the reader, so both sides must change together. Its caller emits the header first, a library
 * before the classes that name it, and the end record last.
 */
#include "engine/storage/Nrbf.h"

#include <cstring>
#include <unordered_set>

namespace engine::nrbf
{
namespace
{
// The values are the kind bytes in the stream itself, so they cannot be renumbered. A kind without
// an entry here ends in Record's default case, which fails the read.
enum RecordType : std::uint8_t
{
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kNullMultiple256 = 13,
    kNullMultiple = 14,
    kArraySingleObject = 16
};

// Record calls itself for nested objects, so the input decides how deep the stack goes; this
// bounds it. Top-level records have depth 0, and depth 65 is the first one refused.
constexpr int kMaxDepth = 64;

// The lead byte tells how many bytes follow, and each of those adds six bits. For E2 82 AC, E2 >>
// 4 is 14, so two bytes follow; the code point grows from 2 to 0x82 to 0x20AC, which is above the
// three-byte minimum of 0x800.
bool ValidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last following byte sits at i + extra and must lie inside the text, or the loop
        // below would read past its end. A plain ASCII byte needs nothing after it, hence the
        // extra 1 in its bound.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three following bytes.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static const std::uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80, for example, decodes to 0, which is below the two-byte minimum of 0x80.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Size in the stream, with 0 for a type that is not read. Callers refuse 0 before they use the
// size; ArrayValues divides by it and relies on TypeInfos having done so.
int PrimitiveSize(PrimitiveType t)
{
    switch (t)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
        return 8;
    default:
        return 0;
    }
}

// Single use: Run moves the document out at its end. The bytes and the error text are held by
// reference and must outlive the reader.
class Reader
{
  public:
    Reader(const std::vector<std::uint8_t>& bytes, std::string& error) : b_(bytes), error_(error) {}

    // Gives a document only when the end record was reached, each stored reference has its object
    // and the root exists. Bytes after the end record are not looked at.
    std::optional<Document> Run()
    {
        std::uint8_t type = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!U8(type) || type != kHeader)
            return Fail("the stream does not start with a header");
        if (!I32(doc_.rootId) || !I32(headerId) || !I32(major) || !I32(minor))
            return Fail("the header is cut short");
        if (major != 1 || minor != 0)
            return Fail("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;)
        {
            if (!U8(type))
                return Fail("the stream ends before its end record");
            if (type == kMessageEnd)
                break;
            Value ignored;
            if (!Record(type, ignored, 0))
                return std::nullopt;
            if (ignored.kind != Value::Kind::Reference)
                return Fail("a top-level record that is not an object");
        }
        // References may point forward to objects that come later in the stream, so they can be
        // checked only after the last record.
        for (std::int32_t id : refSlots_)
            if (!doc_.objects.count(id))
                return Fail("a reference to unknown object " + std::to_string(id));
        if (!doc_.objects.count(doc_.rootId))
            return Fail("the root object " + std::to_string(doc_.rootId) + " is missing");
        return std::move(doc_);
    }

  private:
    // The layout of a class: types[i] belongs to members[i]. It is kept apart from the objects so
    // that later records can reuse it by id.
    struct Meta
    {
        std::string name;
        std::vector<std::string> members;
        std::vector<MemberType> types;
    };

    // Only the first message is kept, so the innermost cause wins over the more general ones its
    // callers add. Returning nullopt_t lets Run fail in one statement; Bad does the same for the
    // bool methods.
    std::nullopt_t Fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why + " (at byte " + std::to_string(pos_) + ")";
        return std::nullopt;
    }
    bool Bad(const std::string& why)
    {
        Fail(why);
        return false;
    }
    // Cannot wrap around, because Take and Str move pos_ only after comparing with what is left.
    std::size_t Left() const { return b_.size() - pos_; }
    // Copies the bytes as they lie, so a wider number is read in the host's byte order.
    bool Take(void* out, std::size_t n)
    {
        if (Left() < n)
            return Bad("the stream is cut short");
        std::memcpy(out, b_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Take(&v, 1); }
    bool I32(std::int32_t& v) { return Take(&v, 4); }
    // Reads a count and refuses one that the remaining bytes cannot hold, before a caller
    // allocates for it. minBytesEach is the least space one entry takes; 0 skips that test, for
    // counts that are not tied to the bytes left.
    bool Count(std::int32_t& v, std::size_t minBytesEach, const char* what)
    {
        if (!I32(v))
            return false;
        if (v < 0)
            return Bad(std::string("a negative ") + what);
        if (minBytesEach && static_cast<std::size_t>(v) > Left() / minBytesEach)
            return Bad(std::string("a ") + what + " larger than the stream");
        return true;
    }
    // The length comes first, seven bits per byte with the low ones first, and the top bit says
    // that another byte follows. AC 02 gives 0x2C + (2 << 7) = 300. A sixth length byte is
    // refused, which also keeps the shift below 32.
    bool Str(std::string& s)
    {
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7)
        {
            std::uint8_t c = 0;
            if (shift > 28 || !U8(c))
                return Bad("a broken text length");
            len |= static_cast<std::uint32_t>(c & 0x7F) << shift;
            if (!(c & 0x80))
                break;
        }
        if (len > Left())
            return Bad("a text longer than the stream");
        s.assign(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        if (!ValidUtf8(s))
            return Bad("a text that is not UTF-8");
        return true;
    }
    // Zero is never an object's id. A class that brings its own layout enters metas_ before its
    // values are read, so a nested record that claims the same id is caught through that map.
    bool NewId(std::int32_t id)
    {
        if (id == 0 || doc_.objects.count(id) || metas_.count(id))
            return Bad("object id " + std::to_string(id) + " is zero or used twice");
        return true;
    }
    bool Primitive(PrimitiveType t, Value& v)
    {
        int size = PrimitiveSize(t);
        if (size == 0)
            return Bad("an unsupported primitive type " + std::to_string(static_cast<int>(t)));
        std::uint8_t raw[8] = {};
        if (!Take(raw, static_cast<std::size_t>(size)))
            return false;
        switch (t)
        {
        case PrimitiveType::Boolean:
            if (raw[0] > 1)
                return Bad("a boolean that is neither 0 nor 1");
            v = {Value::Kind::Bool, raw[0], 0.0};
            return true;
        case PrimitiveType::Single:
        {
            float f;
            std::memcpy(&f, raw, 4);
            v = {Value::Kind::Single, 0, f};
            return true;
        }
        case PrimitiveType::Double:
        {
            double d;
            std::memcpy(&d, raw, 8);
            v = {Value::Kind::Double, 0, d};
            return true;
        }
        // The signed types go through a variable of their own width so that the sign carries over
        // to the wider integer: byte FF is -1 here, but 255 as a Byte in the default case.
        case PrimitiveType::SByte:
            v = {Value::Kind::Integer, static_cast<std::int8_t>(raw[0]), 0.0};
            return true;
        case PrimitiveType::Int16:
        {
            std::int16_t x;
            std::memcpy(&x, raw, 2);
            v = {Value::Kind::Integer, x, 0.0};
            return true;
        }
        case PrimitiveType::Int32:
        {
            std::int32_t x;
            std::memcpy(&x, raw, 4);
            v = {Value::Kind::Integer, x, 0.0};
            return true;
        }
        default:
        {
            // The unsigned types fill only the low bytes on a little-endian host, and the zeros
            // above keep them positive. A UInt64 from 2^63 up keeps its bits but reads as a
            // negative integer.
            std::int64_t x = 0;
            std::memcpy(&x, raw, static_cast<std::size_t>(size));
            v = {Value::Kind::Integer, x, 0.0};
            return true;
        }
        }
    }
    // Two passes, because the stream holds the type bytes of all members first and only then the
    // details, for those types that have some. Types without a branch in the second loop carry no
    // details.
    bool TypeInfos(std::vector<MemberType>& types)
    {
        for (MemberType& t : types)
        {
            std::uint8_t bt = 0;
            if (!U8(bt))
                return false;
            if (bt > 7)
                return Bad("an unknown member type " + std::to_string(bt));
            t.type = static_cast<BinaryType>(bt);
        }
        for (MemberType& t : types)
        {
            if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray)
            {
                std::uint8_t pt = 0;
                if (!U8(pt))
                    return false;
                t.primitive = static_cast<PrimitiveType>(pt);
                if (PrimitiveSize(t.primitive) == 0)
                    return Bad("an unsupported primitive type " + std::to_string(pt));
            }
            else if (t.type == BinaryType::SystemClass)
            {
                if (!Str(t.className))
                    return false;
            }
            else if (t.type == BinaryType::Class)
            {
                if (!Str(t.className) || !I32(t.libraryId))
                    return false;
                // A library record has to come before the first class that names it.
                if (!libraries_.count(t.libraryId))
                    return Bad("a class of unknown library " + std::to_string(t.libraryId));
            }
        }
        return true;
    }
    /// A member or element value that is a record (strings, references, nulls, nested objects).
    bool RecordValue(Value& v, int depth, std::int32_t* nullRun)
    {
        std::uint8_t type = 0;
        // Library records may stand in front of a value. They fill no slot, so they are taken in
        // until the value's own record arrives.
        for (;;)
        {
            if (!U8(type))
                return false;
            if (type != kLibrary)
                break;
            if (!Library())
                return false;
        }
        switch (type)
        {
        case kMemberReference:
        {
            std::int32_t id = 0;
            if (!I32(id))
                return false;
            v = {Value::Kind::Reference, id, 0.0};
            // Remembered for Run's final check. The reference Record makes for a nested object is
            // not, because that object has just been stored.
            refSlots_.push_back(id);
            return true;
        }
        case kObjectNull:
            v = {};
            return true;
        case kNullMultiple256:
        case kNullMultiple:
        {
            if (!nullRun)
                return Bad("a run of nulls outside an array");
            std::int32_t n = 0;
            if (type == kNullMultiple256)
            {
                std::uint8_t c = 0;
                if (!U8(c))
                    return false;
                n = c;
            }
            else if (!Count(n, 0, "null count"))
                return false;
            *nullRun = n;
            v = {};
            return true;
        }
        default:
            // A nested object is stored in the document like a top-level one, and the slot gets a
            // reference to it.
            return Record(type, v, depth + 1);
        }
    }
    bool Library()
    {
        std::int32_t id = 0;
        std::string name;
        if (!I32(id) || !Str(name))
            return false;
        if (!libraries_.insert(id).second)
            return Bad("library id " + std::to_string(id) + " used twice");
        return true;
    }
    // Primitive members stand in the stream as bare bytes without a kind byte; the others are
    // records. Only the layout tells which comes next, so values must be read in member order.
    bool ClassValues(std::int32_t id, const Meta& meta, int depth)
    {
        ClassObject obj;
        obj.name = meta.name;
        obj.memberNames = meta.members;
        obj.memberTypes = meta.types;
        obj.values.resize(meta.types.size());
        for (std::size_t i = 0; i < meta.types.size(); ++i)
        {
            const MemberType& t = meta.types[i];
            bool ok = t.type == BinaryType::Primitive ? Primitive(t.primitive, obj.values[i])
                                                      : RecordValue(obj.values[i], depth, nullptr);
            if (!ok)
                return false;
        }
        doc_.objects.emplace(id, std::move(obj));
        return true;
    }
    // Items are stored with their index and nulls are left out, so a missing index means null.
    // Length 5 with a reference, a run of three nulls and a reference gives items at 0 and 4.
    bool ArrayValues(std::int32_t id, std::int32_t length, const MemberType& element, int depth)
    {
        ArrayObject arr;
        arr.length = length;
        if (element.type == BinaryType::Primitive)
        {
            // Primitive items cannot be shortened into runs, so the length can be checked up
            // front: with 39 bytes left, 39 / 4 = 9 and ten Int32 are refused.
            if (static_cast<std::size_t>(length) > Left() / static_cast<std::size_t>(PrimitiveSize(element.primitive)))
                return Bad("an array longer than the stream");
            for (std::int32_t i = 0; i < length; ++i)
            {
                Value v;
                if (!Primitive(element.primitive, v))
                    return false;
                arr.items.emplace_back(i, v);
            }
        }
        else
            for (std::int32_t i = 0; i < length;)
            {
                Value v;
                std::int32_t run = 0;
                if (!RecordValue(v, depth, &run))
                    return false;
                if (run > 0)
                {
                    // Compared by subtraction, since i + run could overflow for a large run.
                    if (run > length - i)
                        return Bad("more nulls than the array holds");
                    i += run;
                    continue;
                }
                if (v.kind != Value::Kind::Null)
                    arr.items.emplace_back(i, v);
                ++i;
            }
        doc_.objects.emplace(id, std::move(arr));
        return true;
    }
    /// One object record; v becomes a reference to it.
    bool Record(std::uint8_t type, Value& v, int depth)
    {
        if (depth > kMaxDepth)
            return Bad("objects nested too deep");
        std::int32_t id = 0;
        switch (type)
        {
        case kLibrary:
            if (!Library())
                return false;
            // A library is no object; the reference to 0 only satisfies Run's check on top-level
            // records. Libraries inside values are taken by RecordValue and do not get here.
            v = {Value::Kind::Reference, 0, 0.0};
            return true;
        case kObjectString:
        {
            std::string s;
            if (!I32(id) || !NewId(id) || !Str(s))
                return false;
            doc_.objects.emplace(id, std::move(s));
            break;
        }
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes:
        {
            Meta meta;
            std::int32_t count = 0;
            // A member takes at least two bytes, one for the length of its name and one for its
            // type, which bounds the count before the vectors are sized.
            if (!I32(id) || !NewId(id) || !Str(meta.name) || !Count(count, 2, "member count"))
                return false;
            meta.members.resize(static_cast<std::size_t>(count));
            for (std::string& m : meta.members)
                if (!Str(m))
                    return false;
            meta.types.resize(static_cast<std::size_t>(count));
            if (!TypeInfos(meta.types))
                return false;
            if (type == kClassWithMembersAndTypes)
            {
                std::int32_t lib = 0;
                if (!I32(lib))
                    return false;
                if (!libraries_.count(lib))
                    return Bad("a class of unknown library " + std::to_string(lib));
            }
            // The layout is stored before the values are read, so that a nested object of the same
            // class, such as the next node of a list, can already reuse it. Nested records may add
            // layouts meanwhile; an unordered_map keeps references to its elements valid when it
            // grows.
            const Meta& kept = metas_.emplace(id, std::move(meta)).first->second;
            if (!ClassValues(id, kept, depth))
                return false;
            break;
        }
        case kClassWithId:
        {
            std::int32_t metaId = 0;
            if (!I32(id) || !NewId(id) || !I32(metaId))
                return false;
            auto it = metas_.find(metaId);
            if (it == metas_.end())
                return Bad("an object that reuses the layout of " + std::to_string(metaId) + ", which is no class");
            if (!ClassValues(id, it->second, depth))
                return false;
            break;
        }
        case kBinaryArray:
        {
            std::uint8_t arrayType = 0;
            std::int32_t rank = 0, length = 0;
            if (!I32(id) || !NewId(id) || !U8(arrayType) || !I32(rank))
                return false;
            if (arrayType != 0 || rank != 1)
                return Bad("only one-dimensional arrays are read");
            // The length is not measured against the bytes left, because a few bytes can stand for
            // a long run of nulls. Nothing is allocated from it either.
            if (!Count(length, 0, "array length"))
                return false;
            // An element type is laid out like the type of a single member, so a list of one goes
            // through TypeInfos.
            std::vector<MemberType> element(1);
            if (!TypeInfos(element) || !ArrayValues(id, length, element[0], depth))
                return false;
            break;
        }
        case kArraySingleObject:
        {
            std::int32_t length = 0;
            if (!I32(id) || !NewId(id) || !Count(length, 0, "array length"))
                return false;
            MemberType object;
            object.type = BinaryType::Object;
            if (!ArrayValues(id, length, object, depth))
                return false;
            break;
        }
        default:
            return Bad("record kind " + std::to_string(type) + " is not read");
        }
        v = {Value::Kind::Reference, id, 0.0};
        return true;
    }

    const std::vector<std::uint8_t>& b_;
    std::string& error_;
    std::size_t pos_ = 0;
    Document doc_;
    // Keyed by the id of the object that first described the class, which is the id a kClassWithId
    // record names.
    std::unordered_map<std::int32_t, Meta> metas_;
    // Only the ids are kept, to check the classes that name them; the library names are read and
    // dropped.
    std::unordered_set<std::int32_t> libraries_;
    std::vector<std::int32_t> refSlots_;
};
} // namespace

// Returns the first match, or a null pointer when no member has the name. A member that holds null
// is still found, with a value of kind Null.
const Value* ClassObject::Member(const std::string& memberName) const
{
    for (std::size_t i = 0; i < memberNames.size() && i < values.size(); ++i)
        if (memberNames[i] == memberName)
            return &values[i];
    return nullptr;
}

// The pointer leads into this document and must not outlive it.
const Object* Document::Find(std::int32_t id) const
{
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

// Null covers three cases: the value is no reference, its id is unknown, or the object is a string
// or an array. FindString works the same way for texts.
const ClassObject* Document::FindClass(const Value& v) const
{
    if (v.kind != Value::Kind::Reference)
        return nullptr;
    const Object* o = Find(static_cast<std::int32_t>(v.integer));
    return o ? std::get_if<ClassObject>(o) : nullptr;
}

const std::string* Document::FindString(const Value& v) const
{
    if (v.kind != Value::Kind::Reference)
        return nullptr;
    const Object* o = Find(static_cast<std::int32_t>(v.integer));
    return o ? std::get_if<std::string>(o) : nullptr;
}

// The old text must be cleared, since the reader treats a non-empty error as a failure already
// reported and would keep it.
std::optional<Document> Read(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    error.clear();
    return Reader(bytes, error).Run();
}

// ---- writer ----

void Writer::String(const std::string& s)
{
    std::size_t len = s.size();
    do
    {
        std::uint8_t c = len & 0x7F;
        len >>= 7;
        Byte(len ? (c | 0x80) : c);
    } while (len);
    out_.insert(out_.end(), s.begin(), s.end());
}

void Writer::Int32(std::int32_t v)
{
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
}

void Writer::Single(float v)
{
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    out_.insert(out_.end(), b, b + 4);
}

void Writer::Boolean(bool v) { Byte(v ? 1 : 0); }

// The last two numbers are version 1.0, the only one the reader accepts. rootId must be the id of
// an object written later in the stream.
void Writer::Header(std::int32_t rootId)
{
    Byte(kHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t id, const std::string& name)
{
    Byte(kLibrary);
    Int32(id);
    String(name);
}

// Must match the second loop of the reader's TypeInfos branch by branch, or everything after it is
// read out of step.
void Writer::TypeInfo(const MemberType& t)
{
    if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray)
        Byte(static_cast<std::uint8_t>(t.primitive));
    else if (t.type == BinaryType::SystemClass)
        String(t.className);
    else if (t.type == BinaryType::Class)
    {
        String(t.className);
        Int32(t.libraryId);
    }
}

// Writes the layout only; the caller then writes one value per member in the same order,
// primitives bare and the rest as records. The count comes from members, so types must have the
// same length. libraryId is ignored for a system class.
void Writer::ClassWithMembersAndTypes(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                                      const std::vector<MemberType>& types, bool systemClass, std::int32_t libraryId)
{
    Byte(systemClass ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
    Int32(id);
    String(name);
    Int32(static_cast<std::int32_t>(members.size()));
    for (const std::string& m : members)
        String(m);
    for (const MemberType& t : types)
        Byte(static_cast<std::uint8_t>(t.type));
    for (const MemberType& t : types)
        TypeInfo(t);
    if (!systemClass)
        Int32(libraryId);
}

// metadataId must belong to a class already written with its layout. The values follow in that
// layout's order.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId)
{
    Byte(kClassWithId);
    Int32(id);
    Int32(metadataId);
}

void Writer::ObjectString(std::int32_t id, const std::string& value)
{
    Byte(kObjectString);
    Int32(id);
    String(value);
}

// Writes the array's head only. The caller follows with elements that add up to length, where a
// run from Nulls counts for as many as it covers.
void Writer::ClassArray(std::int32_t id, std::int32_t length, const std::string& elementClass, std::int32_t libraryId)
{
    Byte(kBinaryArray);
    Int32(id);
    Byte(0); // one dimension
    Int32(1);
    Int32(length);
    MemberType t;
    t.type = BinaryType::Class;
    t.className = elementClass;
    t.libraryId = libraryId;
    Byte(static_cast<std::uint8_t>(t.type));
    TypeInfo(t);
}

void Writer::MemberReference(std::int32_t id)
{
    Byte(kMemberReference);
    Int32(id);
}

void Writer::ObjectNull() { Byte(kObjectNull); }

// Picks the shortest form: one byte for a single null, two bytes up to 255, five bytes from 256
// on. Zero or less writes nothing. Counts above 1 belong only in arrays, because the reader
// refuses a run among class members.
void Writer::Nulls(std::int32_t count)
{
    if (count == 1)
        ObjectNull();
    else if (count > 1 && count < 256)
    {
        Byte(kNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    }
    else if (count > 0)
    {
        Byte(kNullMultiple);
        Int32(count);
    }
}

void Writer::MessageEnd() { Byte(kMessageEnd); }
} // namespace engine::nrbf
