import QtQuick
import Brisa

// The business recommendation screen: the customer's number and the business's name and
// description in a scrolling form.
RecommendForm {
    id: form

    FormCaption {
        frame: form.frames.phoneLabel
        text: "客户手机号码"
    }

    RecommendNumberField {
        objectName: "phoneTextField"
        fieldState: (form.controller as BusiRecommendViewController).phoneTextField
        frame: form.frames.phoneTextField
    }

    FormCaption {
        frame: form.frames.busiNameLabel
        text: "业务名称"
    }

    ReadOnlyTextBox {
        objectName: "busiNameTextview"
        frame: form.frames.busiNameTextview
        text: form.controller.busiNameTextview
    }

    FormCaption {
        frame: form.frames.busiDescLabel
        text: "业务简介"
    }

    ReadOnlyTextBox {
        objectName: "busiDescTextView"
        frame: form.frames.busiDescTextView
        text: form.controller.busiDescTextView
    }
}
