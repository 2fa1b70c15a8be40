// Compiled-in tables read through a cursor: DataPointer is set to a table,
// each read hands out the next item and moves past it.
#pragma once
#include <cstdint>
#include <string>

struct DataItem {
    enum Kind : uint8_t { Int, Double, String } kind;
    int32_t i;
    double d;
    const char* s;
};

constexpr DataItem DataInt(int32_t v) { return {DataItem::Int, v, 0.0, nullptr}; }
constexpr DataItem DataDouble(double v) { return {DataItem::Double, 0, v, nullptr}; }
constexpr DataItem DataString(const char* v) { return {DataItem::String, 0, 0.0, v}; }

extern const DataItem* DataPointer;

int ReadDataInt();
double ReadDataDouble();
std::string ReadDataString();
