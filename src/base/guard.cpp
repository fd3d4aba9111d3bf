/*
 * Runs a callback and turns a thrown SilentCancel, AppError or std::exception into a false return,
 * showing an error box for the last two.
 */
#include "base/guard.h"

#include "base/apperror.h"
#include "base/prompter.h"

#include <QString>

bool runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const SilentCancel&) {
    } catch (const AppError& error) {
        Prompter::instance().showError(error.message());
    } catch (const std::exception& error) {
        Prompter::instance().showError(QString::fromUtf8(error.what()));
    }
    return false;
}
