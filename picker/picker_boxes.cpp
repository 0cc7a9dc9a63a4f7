/*
 * Places the line editor's prompt and the yes-no question relative to the picker's list area and
 * gives them its colours.
 */
#include "picker/picker_boxes.h"

#include "picker/line_editor.h"
#include "screen/boxes.h"

namespace {

constexpr int kQuestionHalfWidth = 15;
constexpr int kQuestionRows = 3;

}  // namespace

Text PromptInPickerBox(const PickerState& picker, const char* title, const Text& initial) {
    Text result = initial;
    EditInPickerBox(picker, title, result);
    return result;
}

bool EditInPickerBox(const PickerState& picker, const char* title, Text& text) {
    // Three rows: the field is on the middle one, y1 + 6.
    return EditInPrompt(title, text, picker.x1 + 5, picker.y1 + 5, picker.x2 - 5, picker.y1 + 7,
                        picker.attr, picker.cursor);
}

int AnswerInPickerBox(const PickerState& picker, const Text& question) {
    // With the centre at column 40 the box spans columns 25..55.
    int centre = picker.x1 + picker.width / 2;
    return YesNoBox(question, centre - kQuestionHalfWidth, picker.y1, centre + kQuestionHalfWidth,
                    picker.y1 + kQuestionRows, picker.attr, picker.bar_attr);
}
