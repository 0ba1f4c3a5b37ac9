#pragma once
// Pictures of the sample exam, drawn with QPainter: the images and icons
// under system/Image and the figures and finished samples of the practical part.
#include <filesystem>
#include <string>
#include <vector>

namespace ktsample {

struct TitleTexts {
  std::string examName;   // drawn into ShikenImage
  std::string levelName;  // drawn into KyuTopImage and KyuInfoImage
  std::string maker;      // drawn into MakerImage
};

// Writes every picture under system/Image; the four title images get the
// given extension (".png" or ".bmp").
void writeSystemImages(const std::filesystem::path& imageDir, const TitleTexts& texts, const std::string& ext);

// Writes the figures into zDir and the finished samples into sDir; returns
// the figure file names in the order the figures are numbered.
std::vector<std::string> writeFiguresAndSamples(const std::filesystem::path& zDir, const std::filesystem::path& sDir);

}  // namespace ktsample
