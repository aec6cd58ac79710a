/*
 * Wraps a message in rich-text tags through FormatString. The message goes in as an argument, so
 * its braces stay literal.
 */
#include "app_system/string_class_extentions.h"

std::string StringClassExtentions::FormatSize(std::string_view message, int messageSize) {
    return FormatString(FORMAT_SIZE, messageSize, message);
}

std::string StringClassExtentions::FormatColor(std::string_view message,
                                               std::string_view colorCode) {
    return FormatString(FORMAT_COLOR, colorCode, message);
}
