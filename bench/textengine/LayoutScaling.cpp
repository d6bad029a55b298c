/*
 * Builds repeatable marked-up text for the layout benchmarks by appending whole sections until the
 * requested size is reached, so the result may run past it.
 */
#include "bench/textengine/LayoutScaling.h"

// A topic shaped like the book's: headings in large bold, paragraphs, icons, sections.
std::string qvr::bench::GeneratedTopic(std::size_t bytes) {
    static const char* const kWords[] = {
        "fever", "rest", "fluids",   "the", "and",  "doctor",  "symptoms", "of",       "a",
        "child", "warm", "compress", "may", "help", "relieve", "pain,",    "swelling."};
    std::string text;
    std::size_t word = 0;
    int paragraph = 0;
    while (text.size() < bytes) {
        text += "\\S" + std::to_string(paragraph % 40 + 1) + "\\F9Heading " +
                std::to_string(paragraph) + "\\F0\\R\\M3";
        for (int i = 0; i < 120; ++i) {
            // The word index runs on across sections: 120 words over a list of 17 leave 1, so each
            // section starts one word later than the last.
            text += kWords[word++ % std::size(kWords)];
            text += (i % 37 == 5) ? " \\I2 " : " ";
            if (i % 29 == 3) {
                text += "\\F1important\\F0 ";
            }
        }
        text += "\\M0\\R\\R";
        ++paragraph;
    }
    return text;
}
