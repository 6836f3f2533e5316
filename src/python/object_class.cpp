// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/object_class.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <string>

#include "engine/object_separation.h"

namespace py = pybind11;

namespace {

// One row (x, y) a cell, column by column, as the board's [x, y] indexing.
py::array_t<std::int32_t> CellArray(const TLifeObject& object) {
    py::array_t<std::int32_t> cells({static_cast<py::ssize_t>(object.cells.size()), py::ssize_t{2}});
    auto out = cells.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < out.shape(0); ++i) {
        const TCellPoint& cell = object.cells[static_cast<std::size_t>(i)];
        out(i, 0) = cell.x;
        out(i, 1) = cell.y;
    }
    return cells;
}

std::string ObjectRepr(const TLifeObject& object) {
    return "<zoltemia.Object " + object.name + " at (" + std::to_string(object.box.left) + ", " +
           std::to_string(object.box.top) + ")" + (object.heldByWall ? ", held by the wall>" : ">");
}

} // namespace

void DefineObject(py::module_& module) {
    py::class_<TLifeObject>(module, "Object", R"(One still life or oscillator of a board on its cycle, as
`zoltemia-cli identify` names it. Run alone, it goes through exactly the
phases it has on the board.)")
        .def_readonly("name", &TLifeObject::name,
                      "The apgcode (\"xs4_33\" for a block, \"xp2_7\" for a blinker), or ov_s<population> / "
                      "ov_p<period> for one too large to code.")
        .def_readonly("period", &TLifeObject::period, "Its least period alone; it divides the board's period.")
        .def_property_readonly(
            "population", [](const TLifeObject& object) { return object.populations.front(); },
            "Its live cells in the board's phase.")
        .def_property_readonly(
            "populations",
            [](const TLifeObject& object) {
                return py::array_t<std::int32_t>(static_cast<py::ssize_t>(object.populations.size()),
                                                 object.populations.data());
            },
            "Its live cells phase by phase, from the board's phase, as a numpy array.")
        .def_property_readonly(
            "box",
            [](const TLifeObject& object) {
                return py::make_tuple(object.box.left, object.box.top, object.box.width, object.box.height);
            },
            "(left, top, width, height): the box around its cells in every phase.")
        .def_property_readonly("cells", &CellArray,
                               "Its live cells in the board's phase as an (n, 2) int32 numpy array of (x, y), "
                               "column by column.")
        .def_readonly("held_by_wall", &TLifeObject::heldByWall,
                      "True when the dead cells beyond the board's edge hold it in shape: alone on an open plane "
                      "it would run otherwise.")
        .def("__repr__", &ObjectRepr);
}
