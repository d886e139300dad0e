// The dynamically typed value.
#include "engine/base/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector emptyVector;
const ValueMap emptyMap;
const std::string emptyString;
} // namespace

Value::Value(const char* v) : _type(Type::STRING) {
    _data.string = new std::string(v ? v : "");
}
Value::Value(std::string v) : _type(Type::STRING) {
    _data.string = new std::string(std::move(v));
}
Value::Value(ValueVector v) : _type(Type::VECTOR) {
    _data.vector = new ValueVector(std::move(v));
}
Value::Value(ValueMap v) : _type(Type::MAP) {
    _data.map = new ValueMap(std::move(v));
}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value& Value::operator=(const Value& other) {
    if (this != &other)
        *this = Value(other);
    return *this;
}

void Value::release() noexcept {
    switch (_type) {
    case Type::STRING:
        delete _data.string;
        break;
    case Type::VECTOR:
        delete _data.vector;
        break;
    case Type::MAP:
        delete _data.map;
        break;
    default:
        break;
    }
    _type = Type::NONE;
    _data.integer = 0;
}

void Value::copyFrom(const Value& other) {
    switch (other._type) {
    case Type::STRING:
        _data.string = new std::string(*other._data.string);
        break;
    case Type::VECTOR:
        _data.vector = new ValueVector(*other._data.vector);
        break;
    case Type::MAP:
        _data.map = new ValueMap(*other._data.map);
        break;
    default:
        _data = other._data;
        break;
    }
    _type = other._type;
}

namespace {
double parseReal(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : v;
}

std::int64_t clampToInt64(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}
} // namespace

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _data.boolean;
    case Type::INTEGER:
        return _data.integer != 0;
    case Type::REAL:
        return _data.real != 0.0;
    case Type::STRING:
        return *_data.string == "true" || *_data.string == "YES" || parseReal(*_data.string) != 0.0;
    default:
        return false;
    }
}

std::int64_t Value::convertToInt64() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _data.boolean ? 1 : 0;
    case Type::INTEGER:
        return _data.integer;
    case Type::REAL:
        return clampToInt64(_data.real);
    case Type::STRING: {
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(_data.string->c_str(), &end, 10);
        if (end == _data.string->c_str())
            return 0;
        if (*end == '.' || *end == 'e' || *end == 'E')
            return clampToInt64(parseReal(*_data.string));
        return static_cast<std::int64_t>(v);
    }
    default:
        return 0;
    }
}

int Value::convertToInt() const {
    std::int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::convertToDouble() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _data.boolean ? 1.0 : 0.0;
    case Type::INTEGER:
        return static_cast<double>(_data.integer);
    case Type::REAL:
        return _data.real;
    case Type::STRING:
        return parseReal(*_data.string);
    default:
        return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _data.boolean ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(_data.integer);
    case Type::REAL: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", _data.real);
        return buffer;
    }
    case Type::STRING:
        return *_data.string;
    default:
        return emptyString;
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_data.vector : emptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_data.map : emptyMap;
}

ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR)
        *this = Value(ValueVector());
    return *_data.vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP)
        *this = Value(ValueMap());
    return *_data.map;
}

bool Value::operator==(const Value& other) const {
    if (_type != other._type)
        return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::BOOLEAN:
        return _data.boolean == other._data.boolean;
    case Type::INTEGER:
        return _data.integer == other._data.integer;
    case Type::REAL:
        return _data.real == other._data.real;
    case Type::STRING:
        return *_data.string == *other._data.string;
    case Type::VECTOR:
        return *_data.vector == *other._data.vector;
    case Type::MAP:
        return *_data.map == *other._data.map;
    }
    return false;
}

} // namespace engine
