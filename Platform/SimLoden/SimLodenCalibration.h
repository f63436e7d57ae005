// The calibration a simulated Loden back keeps in its flash, taken from its
// own sensor and lens as the factory would take it: the white reference (the
// flat field of a uniform white surface, dark frame subtracted, averaged over
// many frames), the stored defect list (the defects a factory search found:
// all but a few) and the linearity points of its response.
#pragma once

#include "SimLodenDataSets.h"
#include "SimLodenScene.h"

#include <cstdint>
#include <vector>

class SimLodenCalibration {
public:
    // The white reference shows a white surface at this share of the output
    // range in green at the centre, averaged over so many frames that no
    // noise is left to speak of.
    static constexpr double kWhiteShare = 0.6;

    // Sample (x, y) of the white reference (14 bits).
    static std::uint16_t WhiteRefSample(const SimLodenScene& scene, std::uint32_t x, std::uint32_t y);
    // The white reference of a width x height area from the sensor's top-left
    // corner, row by row (rendered on several threads).
    static std::vector<std::uint16_t> WhiteRef(const SimLodenScene& scene, std::uint32_t width, std::uint32_t height);
    // Rows first .. end - 1 of it, `width` samples each, into out.
    static void WhiteRefRows(const SimLodenScene& scene, std::uint32_t width, std::uint32_t first, std::uint32_t end,
                             std::uint16_t* out);

    // The defect list as 16-bit little-endian words: a 16-word header
    // (version 1, revision 2, time, the counts of point, column,
    // double-column, row and cluster defects, the mask words, the rows and
    // columns of the sensor, the correlation length with its check byte),
    // then the point defects (column, row), the column defects (column,
    // first and last row) and the clusters (left column, top row, width,
    // height, mask words of 16 pixels, least significant bit first).
    static std::vector<std::uint8_t> DefectList(const SimLodenScene& scene);

    // The response points as the back stores them: raw levels, black
    // included, that a straight response would give and that each colour
    // position gives.
    static std::vector<SimLodenDataSets::LinearityPoint> Linearity(const SimLodenScene& scene);
};
