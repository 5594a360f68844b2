#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine
{
/// The published binary object-stream format (MS-NRBF): a strict reader into a plain object graph and a
/// writer of its records. The reader accepts only the record kinds a list of simple classes needs, checks
/// every count, length and reference against the bytes, and builds nothing from the type names a file gives.
namespace nrbf
{
enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7
};

enum class PrimitiveType : std::uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16
};

/// One member or array slot: a primitive, a null, or a reference to an object of the document.
struct Value
{
    enum class Kind
    {
        Null,
        Bool,
        Integer,
        Single,
        Double,
        Reference
    };
    Kind kind = Kind::Null;
    std::int64_t integer = 0; ///< Bool, Integer; the object id for Reference
    double number = 0.0;      ///< Single, Double
};

struct MemberType
{
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None; ///< Primitive and PrimitiveArray
    std::string className;                         ///< SystemClass and Class
    std::int32_t libraryId = 0;                    ///< Class
};

struct ClassObject
{
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    std::vector<Value> values;
    /// The value of a member by name; null when there is none.
    const Value* Member(const std::string& memberName) const;
};

/// An array keeps only its set slots, in ascending order: runs of nulls cost nothing.
struct ArrayObject
{
    std::int32_t length = 0;
    std::vector<std::pair<std::int32_t, Value>> items;
};

using Object = std::variant<ClassObject, ArrayObject, std::string>;

struct Document
{
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;
    const Object* Find(std::int32_t id) const;
    const ClassObject* FindClass(const Value& v) const;
    const std::string* FindString(const Value& v) const;
};

/// The document, or nothing with the reason in error.
std::optional<Document> Read(const std::vector<std::uint8_t>& bytes, std::string& error);

/// Appends records in stream order; the caller keeps ids unique and the order the format wants.
class Writer
{
  public:
    void Header(std::int32_t rootId);
    void Library(std::int32_t id, const std::string& name);
    /// systemClass: the form without a library (record 4), else record 5 with libraryId.
    void ClassWithMembersAndTypes(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                                  const std::vector<MemberType>& types, bool systemClass, std::int32_t libraryId);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void ObjectString(std::int32_t id, const std::string& value);
    /// A one-dimensional array of class elements (record 7); its slots follow.
    void ClassArray(std::int32_t id, std::int32_t length, const std::string& elementClass, std::int32_t libraryId);
    void MemberReference(std::int32_t id);
    void ObjectNull();
    void Nulls(std::int32_t count);
    void Int32(std::int32_t v);
    void Boolean(bool v);
    void Single(float v);
    void MessageEnd();

    const std::vector<std::uint8_t>& bytes() const { return out_; }

  private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void String(const std::string& s);
    void TypeInfo(const MemberType& t);
    std::vector<std::uint8_t> out_;
};
} // namespace nrbf
} // namespace engine
