// Defaults: the clear colour and the built-in colour tables and picture.
#include "model/Defaults.h"

engine::Color3B Defaults::clearColor3B{0, 0, 0};
engine::Color4B Defaults::clearColor4B{0, 0, 0, 0};

ColorMap Defaults::starterColorMap() {
    return {
        {0, clearColor3B},    {1, {255, 255, 255}},  {2, {66, 44, 30}},     {3, {95, 51, 40}},
        {4, {210, 153, 95}},  {5, {1, 26, 44}},      {6, {83, 102, 215}},   {7, {85, 193, 215}},
        {8, {71, 42, 60}},    {9, {106, 54, 126}},   {10, {211, 120, 182}}, {11, {123, 13, 12}},
        {12, {164, 45, 42}},  {13, {212, 83, 94}},   {14, {219, 132, 63}},  {15, {221, 167, 20}},
        {16, {240, 231, 43}}, {17, {72, 102, 43}},   {18, {115, 130, 26}},  {19, {144, 217, 72}},
        {20, {96, 96, 96}},   {21, {147, 165, 172}}, {22, {235, 235, 235}},
    };
}

ColorMap Defaults::unsolvedColorMap() {
    return {{0, clearColor3B}, {1, {255, 255, 255}}, {2, {255, 127, 0}}};
}

Matrix Defaults::unsolvedDataMatrix() {
    Matrix matrix(MatrixSize{10, 9});
    const GridIndex painted[] = {{1, 4}, {3, 4}, {4, 4}, {5, 5}, {6, 2}, {6, 6},
                                 {7, 2}, {7, 6}, {8, 3}, {8, 4}, {8, 5}};
    for (const GridIndex& cell : painted)
        matrix[cell.row][cell.column] = 2;
    return matrix;
}
