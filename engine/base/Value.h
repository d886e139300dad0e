// A dynamically typed value: null, boolean, 64-bit integer, real, string, array or dictionary.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, REAL, STRING, VECTOR, MAP };

    Value() noexcept {}
    Value(bool v) noexcept : _type(Type::BOOLEAN) { _data.boolean = v; }
    Value(int v) noexcept : Value(static_cast<std::int64_t>(v)) {}
    Value(unsigned int v) noexcept : Value(static_cast<std::int64_t>(v)) {}
    Value(long v) noexcept : _type(Type::INTEGER) { _data.integer = static_cast<std::int64_t>(v); }
    Value(long long v) noexcept : _type(Type::INTEGER) { _data.integer = static_cast<std::int64_t>(v); }
    Value(unsigned long v) noexcept : _type(Type::INTEGER) { _data.integer = static_cast<std::int64_t>(v); }
    Value(float v) noexcept : Value(static_cast<double>(v)) {}
    Value(double v) noexcept : _type(Type::REAL) { _data.real = v; }
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept : _type(other._type), _data(other._data) { other._type = Type::NONE; }
    Value& operator=(const Value& other);
    // Takes `other` over before letting go of the old contents, which may hold `other`.
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            const Type type = other._type;
            const Data data = other._data;
            other._type = Type::NONE;
            if (ownsStorage())
                release();
            _type = type;
            _data = data;
        }
        return *this;
    }
    ~Value() {
        if (ownsStorage())
            release();
    }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }
    bool isBool() const { return _type == Type::BOOLEAN; }
    bool isInteger() const { return _type == Type::INTEGER; }
    bool isReal() const { return _type == Type::REAL; }
    // Integer or real.
    bool isNumber() const { return _type == Type::INTEGER || _type == Type::REAL; }
    bool isString() const { return _type == Type::STRING; }
    bool isVector() const { return _type == Type::VECTOR; }
    bool isMap() const { return _type == Type::MAP; }

    // Conversions: numbers convert between kinds, booleans are 0/1, strings are parsed (an unparsable
    // string gives 0), every other kind gives 0 / false / "".
    bool asBool() const;
    int asInt() const {
        if (_type == Type::INTEGER && _data.integer >= INT32_MIN && _data.integer <= INT32_MAX)
            return static_cast<int>(_data.integer);
        return convertToInt();
    }
    std::int64_t asInt64() const { return _type == Type::INTEGER ? _data.integer : convertToInt64(); }
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const { return _type == Type::REAL ? _data.real : convertToDouble(); }
    std::string asString() const;

    // The container inside; a value of another kind answers an empty container (the const forms) or
    // turns itself into an empty one first (the non-const forms).
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    // Strings and containers live on the heap.
    bool ownsStorage() const { return _type >= Type::STRING; }
    // Frees the heap part and leaves the value null.
    void release() noexcept;
    void copyFrom(const Value& other);
    int convertToInt() const;
    std::int64_t convertToInt64() const;
    double convertToDouble() const;

    Type _type = Type::NONE;
    union Data {
        bool boolean;
        std::int64_t integer;
        double real;
        std::string* string;
        ValueVector* vector;
        ValueMap* map;
    } _data{};
};

} // namespace engine
