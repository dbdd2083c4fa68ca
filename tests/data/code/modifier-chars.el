;; code 3 comment 2 blank 0
(define-key map [?\C-\"] 'quote-key)
(define-key map [?\M-\C-\;] 'other-key)
;; a comment after them
(define-key map [?\^\"] 'third-key)
