;; code 4 comment 3 blank 0
(defun quote-p (c)
  ;; ?" and ?\" are characters, no strings
  (or (eq c ?") (eq c ?\") (eq c ?;)))
;; so this is a comment
(message "a ; string")
(setq valid? t) ; a name that ends in ?
