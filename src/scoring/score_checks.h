#pragma once
// The checks a typed score goes through when the operator leaves its box: the one
// normaliser of every individual score text (ValidarValorNota), the maximum-D clamp of the
// D box, the conversion of a typed E deduction into an E score and the penalty check.
// Nothing here shows anything: a message to show comes back with the result.

#include "common/prompter.h"
#include "common/score.h"
#include "scoring/scoring_options.h"

#include <QString>
#include <optional>

namespace kta {

// A message the caller shows: the text number, the text in the current language, the
// title's text number and the icon.
struct ScoreMessage {
    int number = 0;
    QString text;
    int title = 0;
    PromptKind kind = PromptKind::Error;

    // Shows the message through the current prompter.
    void show() const;
};

// "This result is superior to 10" (text 0238, title 0236, error icon), followed by ending:
// "." names 10, "0." names 100.
ScoreMessage superiorA10Message(const QString& ending = {});

// The result of ValidarValorNota. `text` is the normalised score: two integer digits, a point
// and three decimals ("09.500"), "10.000" for exactly 10 under the older code of points,
// "0" for zero and empty for no value. A refused value gives the empty text and a message;
// the caller beeps twice before showing it.
struct CheckedScore {
    QString text;
    std::optional<ScoreMessage> message;

    bool refused() const { return message.has_value(); }
};

// Normalises one typed, stored or imported score text. A comma is read as the decimal point;
// decimals beyond the third are cut, not rounded. With the older code of points a value above
// 10 is refused, without it a value of 100 or more (the message names 10 or 100); limits are
// compared on the exact digits typed. A negative value, or one beyond every score ("1e400"),
// is refused with the same message.
CheckedScore ValidarValorNota(const QString& value, bool codi2005);

// The outcome of the check of one D, E or penalty box.
struct BoxCheck {
    QString text;                        // the box's new text
    std::optional<ScoreMessage> message; // to show (after two beeps)
    bool refocus = false;                // the focus goes back to the box
    // The label beside the D box (the typed D above the maximum): no value leaves it as it is,
    // an empty text empties it.
    std::optional<QString> labelCtC;
    // The E check ended before anything was checked (an unchanged deduction box): the box
    // keeps its text and nothing is recomputed.
    bool skipped = false;
};

// The check of a box that is only normalised: when not empty its text goes through
// ValidarValorNota; a refused value sends the focus back to the box.
BoxCheck checkScoreBox(const QString& text, bool codi2005);

// The D box's check. canviD: the box changed since its last check; notaModificada: the panel
// holds changes not yet validated. Above a maximum D the box takes the maximum and the label
// shows what was typed ("6" shows "6.0").
BoxCheck checkDBox(const QString& text, const ScoringOptions& options, bool canviD, bool notaModificada);

// An E box's check. canviE: something was typed since the box got the focus. Where the typed
// value is a deduction (ScoringOptions::convertsDeduction) it becomes maximum E minus the
// value, once: an unchanged box is not converted again.
BoxCheck checkEBox(const QString& text, const ScoringOptions& options, bool canviE);

// The typed deduction turned into the E score: a deduction above the maximum E counts as the
// maximum; the score is rounded to three decimals and never below zero ("8.500", "0.000").
// The deduction is read like every score ("1,5" is 1.5); a negative one is given back as typed,
// for the score check to refuse.
QString deductionToScore(const QString& deduction, Milli notaMaximaE);

// The penalty box's check: a zero penalty (or a refused value) empties the box and sends the
// focus back to it.
BoxCheck checkPenaltyBox(const QString& text, bool codi2005);

// The number a score text begins with, in thousandths, further decimals cut ("9.8765" is
// 9876, "9,5" is 9500); 0 when it begins with no number; held within MaxMilli.
Milli cutMilli(const QString& text);

} // namespace kta
